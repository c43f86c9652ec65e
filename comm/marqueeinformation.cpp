/*
 * Turns a marquee's information record and the Ethernet part of its identification into the titled
 * groups of label and value texts that the information dialog lists. PLC names come from the
 * installed driver catalog first, then from the panel's list of known PLCs. Ethernet texts come
 * from EthernetDetails, parsed in one of two reply layouts. Value searches the built groups by
 * exact title and label.
 */
#include "comm/marqueeinformation.h"

#include "app/corvelmarqueeapp.h"
#include "comm/ethernetdetails.h"
#include "tags/plcdrivercatalog.h"
#include "tags/plcdrivermanager.h"

namespace {

// A revision character; a marquee without the part sends 0, shown as nothing.
QString Character(quint8 value)
{
    // Example: 66 shows as "B".
    return value == 0 ? QString() : QString(QChar::fromLatin1(char(value)));
}

struct PlcNames {
    QString manufacturer;
    QString model;
};

// A catalog driver gives both manufacturer and model. A panel entry gives only the model, and an
// unknown id leaves both empty.
PlcNames LookUpPlc(CCorvelMarqueeApp& app, const std::array<quint8, 2>& id)
{
    if (const PLC_DLL_LIST* driver = app.PlcDrivers().Catalog().Find(PlcIdentifier{id[0], id[1]}))
        return {driver->manufacturer, driver->name};
    if (const PlcIdentity* known = app.Panel().FindPlc(id[0], id[1]))
        return {QString(), QString::fromLatin1(known->name)};
    return {};
}

// Only the command 103 layout carries the DHCP flag, so only FromIdentification asks for the mode.
EthernetIdentity IdentityOf(const std::optional<EthernetDetails>& details, bool withMode)
{
    EthernetIdentity identity;
    if (!details)
        return identity;  // a reply too short for the details shows none of them
    identity.macAddress = details->MacText();
    if (withMode)
        identity.mode = details->ModeText();
    identity.ipAddress = EthernetDetails::AddressText(details->ip);
    identity.subnetMask = EthernetDetails::AddressText(details->mask);
    identity.gateway = EthernetDetails::AddressText(details->gateway);
    return identity;
}

}  // namespace

EthernetIdentity EthernetIdentity::FromIdentification(const QByteArray& reply)
{
    return IdentityOf(EthernetDetails::FromIdentification(reply), true);
}

EthernetIdentity EthernetIdentity::FromSecondIdentification(const QByteArray& reply)
{
    return IdentityOf(EthernetDetails::FromSecondIdentification(reply), false);
}

MarqueeInformation MarqueeInformation::Describe(CCorvelMarqueeApp& app, const MarqueeInfo& info,
                                                const EthernetIdentity& ethernet)
{
    // Memory sizes are shown in plain decimal bytes.
    const auto number = [](quint32 value) { return QString::number(value); };
    MarqueeInformation described;
    // Group and field order is the order the dialog shows them in.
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
    // An empty model name for the type code shows as "Unknown Device".
    described.groups.push_back(
        {QStringLiteral("Product Type"),
         {{QStringLiteral("Product Type"), model.isEmpty() ? QStringLiteral("Unknown Device") : model}}});
    const PlcNames plc1 = LookUpPlc(app, info.Plc1DriverId());
    described.groups.push_back({QStringLiteral("PLC Driver"),
                                {{QStringLiteral("PLC Manufacturer"), plc1.manufacturer},
                                 {QStringLiteral("PLC Model"), plc1.model},
                                 {QStringLiteral("PLC Driver Code Revision"), Character(info.Plc1DriverRevision())}}});
    // PLC 2 names are looked up only when both id bytes are nonzero. Its revision is shown
    // whichever way, and it shows as empty when the byte is 0.
    const PlcNames plc2 = info.HasPlc2Driver() ? LookUpPlc(app, info.Plc2DriverId()) : PlcNames{};
    described.groups.push_back({QStringLiteral("PLC 2"),
                                {{QStringLiteral("PLC Manufacturer"), plc2.manufacturer},
                                 {QStringLiteral("PLC Model"), plc2.model},
                                 {QStringLiteral("PLC Driver Code Revision"),
                                  Character(info.Plc2DriverRevision())}}});
    QString board;
    // The board is looked up by its id and hardware revision. A failed lookup shows an empty type.
    if (!app.Panel().GetOptionBoardName(info.OptionBoardId(), char(info.OptionBoardRevision1()), board))
        board.clear();
    described.groups.push_back({QStringLiteral("Option Board"),
                                {{QStringLiteral("Option Board Type"), board},
                                 {QStringLiteral("Hardware Revision"), Character(info.OptionBoardRevision1())},
                                 {QStringLiteral("Software Revision"), Character(info.OptionBoardRevision2())}}});
    // The mode of EthernetIdentity is not shown here. Labels end with ":", and Value needs them
    // exactly.
    described.groups.push_back({QStringLiteral("Ethernet Info"),
                                {{QStringLiteral("MAC Address:"), ethernet.macAddress},
                                 {QStringLiteral("IP Address:"), ethernet.ipAddress},
                                 {QStringLiteral("Subnet Mask:"), ethernet.subnetMask},
                                 {QStringLiteral("Gateway:"), ethernet.gateway}}});
    return described;
}

QString MarqueeInformation::Value(const QString& group, const QString& label) const
{
    // Every group with the title is searched, in order, and the first matching label wins.
    // "Product Type" is both a title and a label.
    for (const Group& g : groups)
        if (g.title == group)
            for (const Field& field : g.fields)
                if (field.label == label)
                    return field.value;
    return {};
}
