/*
 * Finds the PLC drivers in a folder on a background thread and gives the sorted result to the
 * editor. StartScan launches the static Scan once. The first call that needs the result waits for
 * it in Wait, keeps it for good, and reports unload failures at that point on the calling thread.
 * Scan loads each candidate library, asks for its name and details through ProbeLibrary, unloads
 * it, and sorts the records. Find, FindByName and GroupedByManufacturer all read the kept list
 * through Drivers.
 */
#include "tags/plcdrivercatalog.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

#include "base/messageids.h"
#include "base/showmessage.h"
#include "drivers/api/plcdriverapi.h"
#include "tags/plcdriverlibrary.h"

namespace {

// Our own libraries and common runtime libraries that may sit beside the
// drivers; loading them to ask for a name would be pointless or harmful.
const char* const kExcludedLibraries[] = {
    "QZEther.so",        "libQt6Core.so",     "libQt6Gui.so",     "libQt6Widgets.so", "libQt6Network.so",
    "libQt6SerialPort.so", "libQt6PrintSupport.so", "libstdc++.so", "libgcc_s.so",     "libc.so",
    "libm.so",           "libzip.so",         "libz.so",          "libxlsxwriter.so", "libgtest.so",
    "libbenchmark.so",   "libicuuc.so",       "libicui18n.so",    "libicudata.so",    "libpcre2-16.so",
    "libdouble-conversion.so", "libb2.so",    "libglib-2.0.so",   "libsystemd.so",    "libudev.so",
    "libcrypto.so",      "libssl.so",
};

// Every library that is skipped or fails to unload is noted in result, and only a library whose
// name has at least two characters becomes a record.
std::optional<PLC_DLL_LIST> ProbeLibrary(const QFileInfo& file, PlcDriverScanResult& result)
{
    CPlcDriverLibrary library = CPlcDriverLibrary::Load(file.absoluteFilePath());
    if (!library.IsLoaded()) {
        result.skipped.append(file.fileName() + QStringLiteral(": ") + library.ErrorText());
        return std::nullopt;
    }
    std::optional<PLC_DLL_LIST> record;
    const auto plcName = library.Resolve<PFN_Plc_Name>("Plc_Name");
    const char* name = plcName ? plcName() : nullptr;
    // strnlen caps the name at VX_PLC_NAME_MAX bytes when the library's string has no terminator
    // within that length.
    const QString nameText = name ? QString::fromUtf8(name, qsizetype(strnlen(name, VX_PLC_NAME_MAX))) : QString();
    if (nameText.size() <= 1) {
        result.skipped.append(file.fileName() + QStringLiteral(": not a PLC driver"));
    } else {
        // The details are zero-filled, so a library without PlcDetails still yields a record, with
        // empty fields.
        PlcDriverDetails details{};
        if (const auto fill = library.Resolve<PFN_PlcDetails>("PlcDetails"))
            fill(&details);
        record = PLC_DLL_LIST::FromDetails(details, file.absoluteFilePath());
        // The name from Plc_Name replaces the name in the details.
        record->name = nameText;
    }
    if (!library.Unload())
        result.unloadFailures.append(file.fileName());
    return record;
}

}  // namespace

CPlcDriverCatalog::~CPlcDriverCatalog()
{
    // A scan still running holds no reference to us; let it finish.
    if (m_pending.valid())
        m_pending.wait();
}

void CPlcDriverCatalog::StartScan(const QString& folder)
{
    // A second call is ignored, even when it names another folder.
    if (m_started)
        return;
    m_started = true;
    m_pending = std::async(std::launch::async, &CPlcDriverCatalog::Scan, folder);
}

void CPlcDriverCatalog::Wait()
{
    if (m_result)
        return;
    if (!m_pending.valid()) {
        m_result.emplace();  // never started: nothing installed
        return;
    }
    // get() runs only once: m_result is set right after it, so later calls return early and the
    // unload failures are shown a single time.
    m_result = m_pending.get();
    for (const QString& name : m_result->unloadFailures)
        ShowMessage(IDS_ERR_M11_UNABLE_TO_UNLOAD, MessageBoxType::IconError, name);
}

const PlcDriverScanResult& CPlcDriverCatalog::Result()
{
    Wait();
    return *m_result;
}

const std::vector<PLC_DLL_LIST>& CPlcDriverCatalog::Drivers(bool reportNone)
{
    Wait();
    // The no-drivers message is shown at most once per catalog, however often it is asked for.
    if (reportNone && m_result->drivers.empty() && !m_reportedNone) {
        m_reportedNone = true;
        ShowMessage(IDS_ERR_M14_NO_PLC_DLLS, MessageBoxType::IconError);
    }
    return m_result->drivers;
}

const PLC_DLL_LIST* CPlcDriverCatalog::Find(PlcIdentifier identifier)
{
    const auto& drivers = Drivers();
    // Returns a pointer into the kept list, which stays in place because the result is never
    // replaced after Wait.
    const auto found = std::ranges::find(drivers, identifier, &PLC_DLL_LIST::Identifier);
    return found == drivers.end() ? nullptr : &*found;
}

const PLC_DLL_LIST* CPlcDriverCatalog::FindByName(const QString& name)
{
    for (const PLC_DLL_LIST& driver : Drivers()) {
        // Matches the driver's name or its file name without the extension, for example "abc" for
        // "/path/abc.so", and the first match in sorted order wins.
        if (driver.name.compare(name, Qt::CaseInsensitive) == 0 ||
            QFileInfo(driver.libraryPath).completeBaseName().compare(name, Qt::CaseInsensitive) == 0)
            return &driver;
    }
    return nullptr;
}

std::map<QString, std::vector<PLC_DLL_LIST>> CPlcDriverCatalog::GroupedByManufacturer()
{
    std::map<QString, std::vector<PLC_DLL_LIST>> groups;
    for (const PLC_DLL_LIST& driver : Drivers())
        groups[ManufacturerGroup(driver.manufacturer)].push_back(driver);
    return groups;
}

bool CPlcDriverCatalog::IsExcluded(const QString& fileName)
{
    return std::ranges::any_of(kExcludedLibraries, [&fileName](const char* excluded) {
        const QString name = QString::fromLatin1(excluded);
        // Versioned names (libz.so.1) count as the library itself.
        return fileName.compare(name, Qt::CaseInsensitive) == 0 ||
               fileName.startsWith(name + QLatin1Char('.'), Qt::CaseInsensitive);
    });
}

PlcDriverScanResult CPlcDriverCatalog::Scan(const QString& folder)
{
    PlcDriverScanResult result;
    const QFileInfoList files =
        QDir(folder).entryInfoList({QStringLiteral("*.so")}, QDir::Files | QDir::Readable, QDir::Name);
    for (const QFileInfo& file : files) {
        if (IsExcluded(file.fileName()))
            continue;
        if (std::optional<PLC_DLL_LIST> record = ProbeLibrary(file, result))
            result.drivers.push_back(std::move(*record));
    }
    std::sort(result.drivers.begin(), result.drivers.end());
    return result;
}
