/*
 * Reads and writes the single attributes record that makes up a project's main file: a
 * little-endian length word, a layout byte, then fields at fixed offsets that BuildRecord appends
 * in offset order. ParseRecord reads a record that may be shorter than the current one field by
 * field, so fields an older record lacks keep the values the object already had. On extended
 * devices a fixed set of serial, clock, tag and port values overrides the stored ones on build,
 * parse and save. RegisterSystemTags then ties each referenced attribute tag to the tag database,
 * creating an internal tag when the index is unknown.
 */
#include "project/projectattributes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "base/showmessage.h"
#include "drivers/api/littleendian.h"
#include "tags/tagdatabase.h"

namespace {

// Offsets of each tag word, indexed by AttributeTag. They must match the order BuildRecord
// appends: twelve consecutive words from 4, then 29 and 31 after the clock source byte at 28, and
// 37 after the four list bytes at 33 to 36.
constexpr std::array<int, kAttributeTagCount> kTagOffsets = {4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 29, 31, 37};

constexpr int kOffsetLayout = 2;
constexpr int kOffsetClockSource = 28;
// The offsets below follow BuildRecord's byte order exactly; moving one without changing
// BuildRecord makes records read back into the wrong fields.
constexpr int kOffsetPriorityDisplayTime = 33;
constexpr int kOffsetPriorityListSize = 34;
constexpr int kOffsetNormalDisplayTime = 35;
constexpr int kOffsetNormalListSize = 36;
constexpr int kOffsetBaudRate = 39;
constexpr int kOffsetParity = 40;
constexpr int kOffsetDataBits = 41;
constexpr int kOffsetStopBits = 42;
constexpr int kOffsetRequireCts = 43;
constexpr int kOffsetControlRts = 44;
constexpr int kOffsetSelectRs485 = 45;
constexpr int kOffsetFormatVersion = 46;
constexpr int kOffsetPorts = 47;
constexpr int kOffsetStatusGroupAndUnit = 52;
constexpr int kOffsetIncludeFrameInfo = 54;
constexpr int kOffsetTopStick = 55;
constexpr int kOffsetBottomStick = 56;
constexpr int kOffsetBlinkOnTime = 57;
constexpr int kOffsetBlinkOffTime = 58;
constexpr int kOffsetPowerUpInterval = 59;
constexpr int kOffsetMessageInterval = 60;
constexpr int kOffsetStatusNetworkId = 62;

constexpr PortAssignments kExtendedPorts{PORT_COM1, PORT_COM3, PORT_NOT_USED, PORT_NOT_USED, PORT_PLC};

void ReportFileError(const QString& path, const QString& reason)
{
    // The native-separator path goes on the first line and the reason on the second.
    ShowMessageText(QStringLiteral("%1\n%2").arg(QDir::toNativeSeparators(path), reason),
                    MessageBoxType::Ok | MessageBoxType::IconError);
}

// Reads the fields of a record whose bytes may end early: a field is taken only
// when all its bytes are there, so an older, shorter record keeps what it lacks.
class CRecordReader {
public:
    // Holds only a reference, so the reader must not outlive the record it was given.
    explicit CRecordReader(const QByteArray& record) : m_record(record) {}

    void Byte(int offset, std::uint8_t& field) const
    {
        // A 40-byte record yields Byte(39) but not Word(39), because the word's second byte would
        // be at 40.
        if (offset < m_record.size())
            field = std::uint8_t(m_record[offset]);
    }
    void Word(int offset, CLsbMsb& field) const
    {
        // Both bytes must be inside the record; the two bytes are passed in file order.
        if (offset + 1 < m_record.size())
            field.SetBytes(std::uint8_t(m_record[offset]), std::uint8_t(m_record[offset + 1]));
    }
    bool HasWord(int offset) const { return offset + 1 < m_record.size(); }
    std::uint16_t BigEndianWord(int offset) const
    {
        // No bounds check: callers must test HasWord at the same offset first.
        return std::uint16_t((std::uint8_t(m_record[offset]) << 8) | std::uint8_t(m_record[offset + 1]));
    }

private:
    const QByteArray& m_record;
};

}  // namespace

int AttributeTagOffset(AttributeTag tag)
{
    // No range check, so tag must be below kAttributeTagCount.
    return kTagOffsets[std::size_t(tag)];
}

ClockObjectTypes ClockTagObjectTypes(ClockSource source)
{
    // The internal and external clocks use separate sets of object types; the values follow the
    // member order of ClockObjectTypes.
    if (source == ClockSource::INTERNAL)
        return {45, 44, 42, 43, 39, 40, 41};
    return {52, 51, 49, 50, 46, 47, 48};
}

int AttributeTagObjectType(AttributeTag tag, std::uint8_t clockSource)
{
    const ClockObjectTypes clock =
        ClockTagObjectTypes(clockSource == 0 ? ClockSource::INTERNAL : ClockSource::EXTERNAL);
    switch (tag) {
    case AttributeTag::LOW_BATTERY:
        return kObjectTypeLowBattery;
    case AttributeTag::PLC1_ERROR_FLAGS:
    case AttributeTag::PLC2_ERROR_FLAGS:
        return kObjectTypeErrorFlags;
    case AttributeTag::PLC1_ERROR_CODE:
    case AttributeTag::PLC2_ERROR_CODE:
        return kObjectTypeErrorCode;
    case AttributeTag::WATCHDOG:
        return kObjectTypeWatchdog;
    case AttributeTag::YEAR:
        return clock.year;
    case AttributeTag::MONTH:
        return clock.month;
    case AttributeTag::DAY:
        return clock.day;
    case AttributeTag::HOUR:
        return clock.hour;
    case AttributeTag::MINUTE:
        return clock.minute;
    case AttributeTag::SECONDS:
        return clock.seconds;
    case AttributeTag::INCREMENT_CLOCK:
        return kObjectTypeIncrementClock;
    case AttributeTag::DECREMENT_CLOCK:
        return kObjectTypeDecrementClock;
    case AttributeTag::CLEAR_ALARM_HISTORY:
        return kObjectTypeClearAlarmHistory;
    }
    // Only reached for a value outside the listed tags.
    return 0;
}

void CProjectAttributes::SetDefaults(bool extendedDevice)
{
    *this = CProjectAttributes{};
    if (extendedDevice)
        ApplyExtendedFixedValues();
}

void CProjectAttributes::ApplyExtendedFixedValues()
{
    m_baudRate = 3;
    m_parity = 0;
    m_dataBits = 1;
    m_stopBits = 0;
    m_requireCts = 1;
    m_controlRts = 1;
    m_selectRs485 = 0;
    m_clockSource = std::uint8_t(ClockSource::EXTERNAL);
    // Setting these tag references to 0 makes RegisterSystemTags skip them.
    SetTagReference(AttributeTag::LOW_BATTERY, 0);
    SetTagReference(AttributeTag::INCREMENT_CLOCK, 0);
    SetTagReference(AttributeTag::DECREMENT_CLOCK, 0);
    m_ports = kExtendedPorts;
    m_statusGroup = 0;
    m_statusUnit = 0;
}

std::uint16_t CProjectAttributes::StatusGroupAndUnit() const
{
    // Same packing as CMarqueeComInfo::GroupUnitAddress: group 2 and unit 0x123 give 0x2123.
    return std::uint16_t(((m_statusGroup & 0x0Fu) << 12) | (m_statusUnit & 0x0FFFu));
}

QByteArray CProjectAttributes::BuildRecord(bool extendedDevice) const
{
    // A copy, so building an extended record does not change this object; Save is where the fixed
    // values are stored back.
    CProjectAttributes fields = *this;
    if (extendedDevice)
        fields.ApplyExtendedFixedValues();

    const int size = extendedDevice ? kExtendedAttributesRecordSize : kBaseAttributesRecordSize;
    QByteArray record;
    record.reserve(size);
    // The first word is the record's total length, including the length word itself.
    AppendU16(record, unsigned(size));
    AppendU8(record, extendedDevice ? kExtendedAttributesLayout : kBaseAttributesLayout);
    AppendU8(record, 0);
    // These words land at offsets 4 to 27, in AttributeTag order from LOW_BATTERY to SECONDS.
    for (int tag = int(AttributeTag::LOW_BATTERY); tag <= int(AttributeTag::SECONDS); ++tag)
        AppendU16(record, fields.m_tags[std::size_t(tag)].GetValue());
    AppendU8(record, fields.m_clockSource);
    AppendU16(record, fields.TagReference(AttributeTag::INCREMENT_CLOCK));
    AppendU16(record, fields.TagReference(AttributeTag::DECREMENT_CLOCK));
    AppendU8(record, fields.m_priorityDisplayTime);
    AppendU8(record, fields.m_priorityListSize);
    AppendU8(record, fields.m_normalDisplayTime);
    AppendU8(record, fields.m_normalListSize);
    AppendU16(record, fields.TagReference(AttributeTag::CLEAR_ALARM_HISTORY));
    for (const std::uint8_t byte : {fields.m_baudRate, fields.m_parity, fields.m_dataBits, fields.m_stopBits,
                                    fields.m_requireCts, fields.m_controlRts, fields.m_selectRs485})
        AppendU8(record, byte);
    // Whatever was read, what is written is the current format.
    AppendU8(record, kCurrentAttributesFormatVersion);
    for (const std::uint8_t port : fields.m_ports)
        AppendU8(record, port);
    // The one word the marquee reads high byte first.
    const std::uint16_t groupAndUnit = fields.StatusGroupAndUnit();
    AppendU8(record, groupAndUnit >> 8);
    AppendU8(record, groupAndUnit);
    for (const std::uint8_t byte : {fields.m_includeFrameInfo, fields.m_topStick, fields.m_bottomStick,
                                    fields.m_blinkOnTime, fields.m_blinkOffTime, fields.m_powerUpInterval})
        AppendU8(record, byte);
    // Back to low-byte-first words after the status group and unit.
    AppendU16(record, fields.m_messageInterval.GetValue());
    // Only the extended layout has the network ID word, so its record is two bytes longer than the
    // base one.
    if (extendedDevice)
        AppendU16(record, fields.m_statusNetworkId.GetValue());
    // Every record ends with a zero word.
    AppendU16(record, 0);
    return record;
}

bool CProjectAttributes::ParseRecord(const QByteArray& record, bool extendedDevice)
{
    if (record.size() < 2)
        return false;
    // Bytes 40 00 give a length of 64.
    const int length = std::uint8_t(record[0]) | (std::uint8_t(record[1]) << 8);
    // A length of 0, or one longer than the data, is refused before any field changes. Bytes past
    // the length are cut off by left.
    if (length == 0 || length > record.size())
        return false;

    const QByteArray bytes = record.left(length);
    const CRecordReader reader(bytes);
    // Defaults to the base layout when the record is too short to hold the layout byte.
    std::uint8_t layout = kBaseAttributesLayout;
    reader.Byte(kOffsetLayout, layout);
    for (int tag = 0; tag < kAttributeTagCount; ++tag)
        reader.Word(kTagOffsets[std::size_t(tag)], m_tags[std::size_t(tag)]);
    reader.Byte(kOffsetClockSource, m_clockSource);
    reader.Byte(kOffsetPriorityDisplayTime, m_priorityDisplayTime);
    reader.Byte(kOffsetPriorityListSize, m_priorityListSize);
    reader.Byte(kOffsetNormalDisplayTime, m_normalDisplayTime);
    reader.Byte(kOffsetNormalListSize, m_normalListSize);
    reader.Byte(kOffsetBaudRate, m_baudRate);
    reader.Byte(kOffsetParity, m_parity);
    reader.Byte(kOffsetDataBits, m_dataBits);
    reader.Byte(kOffsetStopBits, m_stopBits);
    reader.Byte(kOffsetRequireCts, m_requireCts);
    reader.Byte(kOffsetControlRts, m_controlRts);
    reader.Byte(kOffsetSelectRs485, m_selectRs485);
    reader.Byte(kOffsetFormatVersion, m_formatVersion);
    for (int role = 0; role < kPortRoleCount; ++role)
        reader.Byte(kOffsetPorts + role, m_ports[std::size_t(role)]);
    // The inverse of StatusGroupAndUnit: bytes 21 23 give group 2 and unit 0x123.
    if (reader.HasWord(kOffsetStatusGroupAndUnit)) {
        const std::uint16_t groupAndUnit = reader.BigEndianWord(kOffsetStatusGroupAndUnit);
        m_statusGroup = std::uint8_t(groupAndUnit >> 12);
        m_statusUnit = groupAndUnit & 0x0FFFu;
    }
    reader.Byte(kOffsetIncludeFrameInfo, m_includeFrameInfo);
    reader.Byte(kOffsetTopStick, m_topStick);
    reader.Byte(kOffsetBottomStick, m_bottomStick);
    reader.Byte(kOffsetBlinkOnTime, m_blinkOnTime);
    reader.Byte(kOffsetBlinkOffTime, m_blinkOffTime);
    reader.Byte(kOffsetPowerUpInterval, m_powerUpInterval);
    reader.Word(kOffsetMessageInterval, m_messageInterval);
    // In the base layout these offsets hold the trailing zero word, so the network ID is read only
    // for a layout above base.
    if (layout > kBaseAttributesLayout)
        reader.Word(kOffsetStatusNetworkId, m_statusNetworkId);

    // Applied after reading, so the fixed extended values win over whatever the file held.
    if (extendedDevice)
        ApplyExtendedFixedValues();
    return true;
}

bool CProjectAttributes::Save(const QString& path, bool extendedDevice)
{
    // The main file is made by the project's creation; saving never creates one.
    if (!QFileInfo(path).isFile()) {
        // Tells a path that exists but is not a regular file, such as a directory, apart from one
        // that is missing.
        ReportFileError(path, QFile(path).exists() ? QStringLiteral("Not a file.") : QStringLiteral("File not found."));
        return false;
    }
    // Unlike BuildRecord, this changes the object itself, so after a save the in-memory attributes
    // match what was written.
    if (extendedDevice)
        ApplyExtendedFixedValues();
    const QByteArray record = BuildRecord(extendedDevice);
    // QSaveFile replaces the main file only when commit succeeds, so a failed write leaves the old
    // file intact.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        ReportFileError(path, file.errorString());
        return false;
    }
    if (file.write(record) != record.size() || !file.commit()) {
        ReportFileError(path, file.errorString());
        return false;
    }
    return true;
}

bool CProjectAttributes::Load(const QString& path, bool extendedDevice)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ReportFileError(path, file.errorString());
        return false;
    }
    // The main file holds one record and nothing else, so a sane one is small;
    // reading at most the largest length word keeps a huge file harmless.
    const QByteArray bytes = file.read(0xFFFF);
    if (file.error() != QFileDevice::NoError) {
        ReportFileError(path, file.errorString());
        return false;
    }
    // An empty file, or one whose length word is 0, is refused without the invalid-project message
    // that ParseRecord's failure would bring.
    if (bytes.isEmpty() || (bytes.size() >= 2 && bytes[0] == 0 && bytes[1] == 0))
        return false;
    // ParseRecord refuses only before touching any field, so a failed load leaves the attributes
    // as they were.
    if (!ParseRecord(bytes, extendedDevice)) {
        ShowMessage(IDS_ERR_M29_NOT_VALID_PROJECT_FILE, MessageBoxType::Ok | MessageBoxType::IconError, path);
        return false;
    }
    return true;
}

void CProjectAttributes::RegisterSystemTags(CTagDatabase& tags)
{
    for (int tag = 0; tag < kAttributeTagCount; ++tag) {
        CLsbMsb& reference = m_tags[std::size_t(tag)];
        const std::uint16_t index = reference.GetValue();
        // A zero reference is skipped, as are the references the extended fixed values clear.
        if (index == 0)
            continue;
        const int objectType = AttributeTagObjectType(AttributeTag(tag), m_clockSource);
        // When the database accepts the index with this object type, the reference stays as it is.
        if (tags.UseTag(index, objectType))
            continue;
        // The notice is shown once for each reference that is not found.
        ShowMessage(IDS_ERR_T09_TAG_INDEX_NOT_FOUND, MessageBoxType::Ok | MessageBoxType::IconInformation);
        // The stored reference becomes whatever index CreateInternalTag returns, which may differ
        // from the one the file held.
        reference.SetValue(std::uint16_t(tags.CreateInternalTag(index, objectType)));
    }
}
