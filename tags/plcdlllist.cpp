/*
 * Describes installed PLC drivers. It decides how a driver is called from its family and model,
 * builds a driver record from the fixed-size fields a library reports, and orders and groups
 * records for the selection list. The record's ordering and ManufacturerGroup together decide
 * where a driver appears: by maker group first, then by name, then by identifier.
 */
#include "tags/plcdlllist.h"

#include <QRegularExpression>
#include <algorithm>
#include <cstring>

#include "platform/panel.h"
#include "drivers/api/plcdriverapi.h"

namespace {

template <std::size_t N>
QString FieldText(const char (&field)[N])
{
    // A driver field need not end in a NUL, so the text stops at the first NUL or at the field's
    // end, whichever comes first, and is then trimmed.
    const void* end = std::memchr(field, '\0', N);
    const std::size_t length = end ? std::size_t(static_cast<const char*>(end) - field) : N;
    return QString::fromUtf8(field, qsizetype(length)).trimmed();
}

}  // namespace

PlcDriverKind PlcDriverKindOf(std::uint8_t family, std::uint8_t model)
{
    // The pairs are tested in this order and the first match wins, so a pair listed here never
    // reaches the panel's Ethernet test.
    if ((family == 0x21 && (model == 1 || model == 2)) || (family == 0x22 && model == 2))
        return PlcDriverKind::ConfigurationLibrary;
    if (((family == 0x29 || family == 0x31) && model == 1) || (family == 20 && (model == 7 || model == 15 || model == 16)) ||
        (family == 1 && model == 13))
        return PlcDriverKind::ConfigurationString;
    if (CPanel(1).IsEthernetDriverPLC(family, model))
        return PlcDriverKind::Ethernet;
    return PlcDriverKind::Plain;
}

QString PlcDriverKindName(PlcDriverKind kind)
{
    switch (kind) {
    case PlcDriverKind::ConfigurationLibrary:
        return QStringLiteral("configuration library");
    case PlcDriverKind::ConfigurationString:
        return QStringLiteral("configuration string");
    case PlcDriverKind::Ethernet:
        return QStringLiteral("Ethernet");
    case PlcDriverKind::Plain:
        break;
    }
    return QStringLiteral("plain");
}

int PLC_DLL_LIST::MapBytesPerTag() const
{
    // Example: a negative attribute gives 0, and one above VX_PLC_MAP_DATA_MAX gives that maximum.
    return std::clamp<int>(attributes[VX_PLC_ATTR_MAP_BYTES], 0, VX_PLC_MAP_DATA_MAX);
}

std::uint8_t PLC_DLL_LIST::DiscreteSize() const
{
    const std::int32_t size = attributes[VX_PLC_ATTR_DISCRETE_SIZE];
    // Only sizes 1 to 4 are accepted; 0 or 5, for example, falls back to 1.
    return size >= 1 && size <= 4 ? std::uint8_t(size) : 1;
}

bool PLC_DLL_LIST::TakesThinkNDoMap() const
{
    return (attributes[VX_PLC_ATTR_FLAGS] & VX_PLC_FLAG_THINK_N_DO_MAP) != 0;
}

PLC_DLL_LIST PLC_DLL_LIST::FromDetails(const PlcDriverDetails& details, const QString& libraryPath)
{
    PLC_DLL_LIST record;
    record.name = FieldText(details.name);
    record.description = FieldText(details.description);
    record.family = details.family;
    record.model = details.model;
    record.protocol = details.protocol;
    record.fileName = FieldText(details.fileName);
    record.manufacturer = FieldText(details.manufacturer);
    record.title = FieldText(details.title);
    record.helpText = FieldText(details.helpText);
    std::copy(std::begin(details.attributes), std::end(details.attributes), record.attributes.begin());
    record.revision = char(details.revision);
    record.subRevision = details.subRevision;
    record.reserved = details.reserved;
    record.libraryPath = libraryPath;
    return record;
}

bool PLC_DLL_LIST::operator<(const PLC_DLL_LIST& other) const
{
    // Groups are compared without case, then names without case, and the identifier breaks ties
    // between drivers of one group that share one name.
    const int byGroup = ManufacturerGroup(manufacturer).compare(ManufacturerGroup(other.manufacturer), Qt::CaseInsensitive);
    if (byGroup != 0)
        return byGroup < 0;
    const int byName = name.compare(other.name, Qt::CaseInsensitive);
    if (byName != 0)
        return byName < 0;
    return Identifier() < other.Identifier();
}

QString ManufacturerGroup(const QString& manufacturer)
{
    // "Allen Bradley", "Allen-Bradley" and "ALLEN-BRADLEY" are one maker in the list.
    QString key = manufacturer.simplified().toLower();
    // Example: "Allen-Bradley" is lowered to "allen-bradley" and loses its hyphen, giving the key
    // "allenbradley".
    key.remove(QRegularExpression(QStringLiteral("[^a-z0-9]")));
    if (key == QLatin1String("allenbradley") || key == QLatin1String("ab") || key == QLatin1String("rockwell") ||
        key == QLatin1String("rockwellautomation"))
        return QStringLiteral("Allen-Bradley");
    if (key == QLatin1String("modicon") || key == QLatin1String("modbus") || key == QLatin1String("schneider") ||
        key == QLatin1String("schneiderelectric"))
        return QStringLiteral("Modbus");
    // Any other maker keeps its own spelling with whitespace simplified, and a blank maker goes to
    // "Other".
    return manufacturer.simplified().isEmpty() ? QStringLiteral("Other") : manufacturer.simplified();
}
