/*
 * Implements the two "vellix plc" verbs over the application's PLC driver catalog and driver
 * manager. "list" prints one tab-separated line per installed driver, walking the catalog grouped
 * by manufacturer and reporting skipped entries on stderr first. "check" loads the named driver
 * into PLC slot 1 of a throwaway project in a temporary folder, validates each address, rebuilds
 * it from its map data and prints both, then resets the manager.
 */
#include "plccommand.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>

#include "app/corvelmarqueeapp.h"
#include "drivers/api/plcdriverapi.h"

namespace {

// Exit status 2 marks a usage error, the same value the other vellix commands use for one.
int Usage()
{
    std::fprintf(stderr,
                 "usage: vellix plc list\n"
                 "       vellix plc check DRIVER ADDRESS... [--atr FILE]\n");
    return 2;
}

void Print(const QString& line)
{
    std::printf("%s\n", line.toUtf8().constData());
}

// Each part is two lowercase hex digits, zero-padded: family 3 and model 10 give "03/0a".
QString IdentifierText(const PLC_DLL_LIST& driver)
{
    return QStringLiteral("%1/%2")
        .arg(driver.family, 2, 16, QLatin1Char('0'))
        .arg(driver.model, 2, 16, QLatin1Char('0'));
}

QString AccessText(PlcAddressAccess access)
{
    // ReadWrite, and any value outside the three named ones, falls through to "R/W".
    switch (access) {
    case PlcAddressAccess::ReadOnly:
        return QStringLiteral("ROnly");
    case PlcAddressAccess::WriteOnly:
        return QStringLiteral("WOnly");
    case PlcAddressAccess::ReadWrite:
        break;
    }
    return QStringLiteral("R/W");
}

int List(CCorvelMarqueeApp& app)
{
    const std::vector<PLC_DLL_LIST>& drivers = app.PlcCatalog().Drivers(true);
    for (const QString& skipped : app.PlcCatalog().Result().skipped)
        std::fprintf(stderr, "vellix: skipped %s\n", qPrintable(skipped));
    // No usable driver gives status 1; the skipped entries have been reported either way.
    if (drivers.empty())
        return 1;
    for (const auto& [group, members] : app.PlcCatalog().GroupedByManufacturer()) {
        for (const PLC_DLL_LIST& driver : members)
            Print(QStringList{driver.name, group, IdentifierText(driver), PlcDriverKindName(driver.Kind()),
                              QStringLiteral("%1 map bytes").arg(driver.MapBytesPerTag()),
                              QFileInfo(driver.libraryPath).fileName()}
                      .join(QLatin1Char('\t')));
    }
    return 0;
}

// Each address: valid or not, its map data and the address the driver rebuilds from it.
int Check(CCorvelMarqueeApp& app, const QString& driverName, QStringList addresses)
{
    QString atrFile;
    // Only the first "--atr" is taken; it and its file are removed so every remaining word is
    // treated as an address.
    if (const qsizetype at = addresses.indexOf(QStringLiteral("--atr")); at >= 0) {
        if (at + 1 >= addresses.size())
            return Usage();
        atrFile = addresses[at + 1];
        addresses.remove(at, 2);
    }
    // "check DRIVER --atr FILE" leaves no address once the option is removed, and is a usage
    // error.
    if (addresses.isEmpty())
        return Usage();
    const PLC_DLL_LIST* driver = app.PlcCatalog().FindByName(driverName);
    if (driver == nullptr) {
        std::fprintf(stderr, "vellix: no PLC driver named %s\n", qPrintable(driverName));
        return 2;
    }
    // The driver's attribute and configuration files live in a scratch project.
    const QTemporaryDir scratch;
    // The folder and everything the driver writes into it are removed when scratch leaves scope on
    // return.
    if (!scratch.isValid())
        return 1;
    CPlcDriverManager& drivers = app.PlcDrivers();
    drivers.SetConfigurationFolder(scratch.path());
    drivers.SetProjectPath(QDir(scratch.path()).filePath(QStringLiteral("check.klq")));
    // The attribute file is copied into slot 1's place before the driver is selected and the
    // attribute files are prepared, so those steps find it there.
    if (!atrFile.isEmpty() && !QFile::copy(atrFile, drivers.AtrPath(1))) {
        std::fprintf(stderr, "vellix: cannot read %s\n", qPrintable(atrFile));
        return 1;
    }
    if (!drivers.SelectPlc(1, *driver))
        return 1;
    drivers.PrepareAttributeFiles();
    if (!drivers.InitializeConfiguration()) {
        std::fprintf(stderr, "vellix: the driver's configuration could not be initialized\n");
        return 1;
    }
    int status = 0;
    // An invalid address sets status 1 but the rest are still checked. Map data prints as spaced
    // lowercase hex (bytes 0x01 0xA0 give "01 a0"), and "error" is printed when the driver cannot
    // rebuild an address.
    for (const QString& address : addresses) {
        const std::optional<ValidatedAddress> validated = drivers.Validate(1, address);
        if (!validated) {
            Print(address + QStringLiteral("\tinvalid"));
            status = 1;
            continue;
        }
        const std::optional<QString> rebuilt = drivers.ReBuildAddress(1, validated->mapData);
        Print(QStringList{address, QStringLiteral("valid"), AccessText(validated->access),
                          QString::fromLatin1(validated->mapData.toHex(' ')), rebuilt.value_or(QStringLiteral("error"))}
                  .join(QLatin1Char('\t')));
    }
    drivers.Reset();
    return status;
}

}  // namespace

int RunPlcCommand(CCorvelMarqueeApp& app, const QStringList& arguments)
{
    const QString verb = arguments.value(0);
    // "list" takes no further words; "check" needs at least a driver and one address.
    if (verb == QLatin1String("list") && arguments.size() == 1)
        return List(app);
    if (verb == QLatin1String("check") && arguments.size() >= 3)
        return Check(app, arguments[1], arguments.mid(2));
    return Usage();
}
