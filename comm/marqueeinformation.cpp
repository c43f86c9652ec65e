#include "comm/marqueeinformation.h"

#include "app/corvelmarqueeapp.h"
#include "tags/plcdrivercatalog.h"
#include "tags/plcdrivermanager.h"

namespace {

constexpr int kMacBytes = 6;
constexpr int kAddressBytes = 4;
constexpr int kDhcpFlagOffset = 6;
constexpr int kFirstAddressOffset = 7;
constexpr int kSecondFirstAddressOffset = 6;
constexpr char kDhcp = 1;

QString Mac(const QByteArray& reply)
{
    if (reply.size() < kMacBytes)
        return {};
    QStringList parts;
    for (int i = 0; i < kMacBytes; ++i)
        parts << QStringLiteral("%1").arg(quint8(reply[i]), 2, 16, QLatin1Char('0')).toUpper();
    return parts.join(QLatin1Char('-'));
}

QString Address(const QByteArray& reply, int offset)
{
    if (reply.size() < offset + kAddressBytes)
        return {};
    QStringList parts;
    for (int i = 0; i < kAddressBytes; ++i)
        parts << QString::number(quint8(reply[offset + i]));
    return parts.join(QLatin1Char('.'));
}

// A revision character; a marquee without the part sends 0, shown as nothing.
QString Character(quint8 value)
{
    return value == 0 ? QString() : QString(QChar::fromLatin1(char(value)));
}

struct PlcNames {
    QString manufacturer;
    QString model;
};

PlcNames LookUpPlc(CCorvelMarqueeApp& app, const std::array<quint8, 2>& id)
{
    if (const PLC_DLL_LIST* driver = app.PlcDrivers().Catalog().Find(PlcIdentifier{id[0], id[1]}))
        return {driver->manufacturer, driver->name};
    if (const PlcIdentity* known = app.Panel().FindPlc(id[0], id[1]))
        return {QString(), QString::fromLatin1(known->name)};
    return {};
}

}  // namespace

EthernetIdentity EthernetIdentity::FromIdentification(const QByteArray& reply)
{
    EthernetIdentity identity;
    identity.macAddress = Mac(reply);
    if (reply.size() > kDhcpFlagOffset)
        identity.mode = reply[kDhcpFlagOffset] == kDhcp ? QStringLiteral("DHCP") : QStringLiteral("Static");
    identity.ipAddress = Address(reply, kFirstAddressOffset);
    identity.subnetMask = Address(reply, kFirstAddressOffset + kAddressBytes);
    identity.gateway = Address(reply, kFirstAddressOffset + 2 * kAddressBytes);
    return identity;
}

EthernetIdentity EthernetIdentity::FromSecondIdentification(const QByteArray& reply)
{
    EthernetIdentity identity;
    identity.macAddress = Mac(reply);
    identity.ipAddress = Address(reply, kSecondFirstAddressOffset);
    identity.subnetMask = Address(reply, kSecondFirstAddressOffset + kAddressBytes);
    identity.gateway = Address(reply, kSecondFirstAddressOffset + 2 * kAddressBytes);
    return identity;
}

MarqueeInformation MarqueeInformation::Describe(CCorvelMarqueeApp& app, const MarqueeInfo& info,
                                                const EthernetIdentity& ethernet)
{
    const auto number = [](quint32 value) { return QString::number(value); };
    MarqueeInformation described;
    described.groups.push_back({QStringLiteral("Revisions"),
                                {{QStringLiteral("Exec Software"), info.FirmwareVersionText()},
                                 {QStringLiteral("Hardware"), Character(quint8(info.HardwareRevision()))},
                                 {QStringLiteral("Boot Software"), info.BootVersionText()}}});
    described.groups.push_back({QStringLiteral("Memory  (bytes)"),
                                {{QStringLiteral("Exec Flash"), number(info.ExecFlash())},
                                 {QStringLiteral("User Memory Flash "), number(info.UserFlash())},
                                 {QStringLiteral("System Memory"), number(info.SystemMemory())},
                                 {QStringLiteral("Driver Memory"), number(info.DriverMemory())},
                                 {QStringLiteral("User Program"), number(info.UserProgramSize())},
                                 {QStringLiteral("Free Memory"), number(info.FreeMemory())},
                                 {QStringLiteral("User Memory"), number(info.TotalUserMemory())}}});
    const QString model = app.Panel().ModelName(info.TypeCode());
    described.groups.push_back(
        {QStringLiteral("Product Type"),
         {{QStringLiteral("Product Type"), model.isEmpty() ? QStringLiteral("Unknown Device") : model}}});
    const PlcNames plc1 = LookUpPlc(app, info.Plc1DriverId());
    described.groups.push_back({QStringLiteral("PLC Driver"),
                                {{QStringLiteral("PLC Manufacturer"), plc1.manufacturer},
                                 {QStringLiteral("PLC Model"), plc1.model},
                                 {QStringLiteral("PLC Driver Code Revision"), Character(info.Plc1DriverRevision())}}});
    const PlcNames plc2 = info.HasPlc2Driver() ? LookUpPlc(app, info.Plc2DriverId()) : PlcNames{};
    described.groups.push_back({QStringLiteral("PLC 2"),
                                {{QStringLiteral("PLC Manufacturer"), plc2.manufacturer},
                                 {QStringLiteral("PLC Model"), plc2.model},
                                 {QStringLiteral("PLC Driver Code Revision"),
                                  Character(info.Plc2DriverRevision())}}});
    QString board;
    if (!app.Panel().GetOptionBoardName(info.OptionBoardId(), char(info.OptionBoardRevision1()), board))
        board.clear();
    described.groups.push_back({QStringLiteral("Option Board"),
                                {{QStringLiteral("Option Board Type"), board},
                                 {QStringLiteral("Hardware Revision"), Character(info.OptionBoardRevision1())},
                                 {QStringLiteral("Software Revision"), Character(info.OptionBoardRevision2())}}});
    described.groups.push_back({QStringLiteral("Ethernet Info"),
                                {{QStringLiteral("MAC Address:"), ethernet.macAddress},
                                 {QStringLiteral("IP Address:"), ethernet.ipAddress},
                                 {QStringLiteral("Subnet Mask:"), ethernet.subnetMask},
                                 {QStringLiteral("Gateway:"), ethernet.gateway}}});
    return described;
}

QString MarqueeInformation::Value(const QString& group, const QString& label) const
{
    for (const Group& g : groups)
        if (g.title == group)
            for (const Field& field : g.fields)
                if (field.label == label)
                    return field.value;
    return {};
}
