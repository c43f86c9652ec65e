#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>

#include "tags/lsbmsb.h"

class CTagDatabase;

// The record is stored at offset 0 of the main file and sent to the marquee as is.
inline constexpr int kBaseAttributesRecordSize = 64;
inline constexpr int kExtendedAttributesRecordSize = 66;
inline constexpr std::uint8_t kBaseAttributesLayout = 1;
inline constexpr std::uint8_t kExtendedAttributesLayout = 2;
inline constexpr std::uint8_t kCurrentAttributesFormatVersion = 2;

// The system tags of the record, in record order.
enum class AttributeTag : int {
    LOW_BATTERY,
    PLC1_ERROR_FLAGS,
    PLC1_ERROR_CODE,
    PLC2_ERROR_FLAGS,
    PLC2_ERROR_CODE,
    WATCHDOG,
    YEAR,
    MONTH,
    DAY,
    HOUR,
    MINUTE,
    SECONDS,
    INCREMENT_CLOCK,
    DECREMENT_CLOCK,
    CLEAR_ALARM_HISTORY,
};
inline constexpr int kAttributeTagCount = 15;

// Byte offset of a system tag's index in the record.
int AttributeTagOffset(AttributeTag tag);

enum class ClockSource : std::uint8_t { INTERNAL = 0, EXTERNAL = 1 };

// The object type codes of the clock's tag controls; they differ by source
// because an internal clock writes to the PLC and an external one reads from it.
struct ClockObjectTypes {
    int amPm;
    int seconds;
    int hour;
    int minute;
    int year;
    int month;
    int day;
};
ClockObjectTypes ClockTagObjectTypes(ClockSource source);

// The object type a system tag is used with. A clock source byte other than 0
// counts as external.
int AttributeTagObjectType(AttributeTag tag, std::uint8_t clockSource);

// Object types of the roles whose tags are discrete, outside the clock.
inline constexpr int kObjectTypeErrorFlags = 30;
inline constexpr int kObjectTypeErrorCode = 31;
inline constexpr int kObjectTypeIncrementClock = 67;
inline constexpr int kObjectTypeDecrementClock = 68;
inline constexpr int kObjectTypeClearAlarmHistory = 69;
inline constexpr int kObjectTypeLowBattery = 70;
inline constexpr int kObjectTypeWatchdog = 71;

// Which port serves which purpose (record offsets 47 to 51, in this order).
enum class PortRole : int { COMPUTER_INTERFACE, PLC1_DRIVER, PLC2_DRIVER, PRINTER, SLAVE };
inline constexpr int kPortRoleCount = 5;

// Port codes in the order the port lists show them.
enum PortCode : std::uint8_t { PORT_NOT_USED = 0, PORT_COM1 = 1, PORT_PLC = 2, PORT_COM2 = 3, PORT_COM3 = 4 };

using PortAssignments = std::array<std::uint8_t, kPortRoleCount>;

// The marquee-wide settings of a project: the attributes record of the main
// file and of the marquee transfer. A value type: the property sheet edits a copy.
class CProjectAttributes {
public:
    CProjectAttributes() = default;

    // The defaults of a new project; on extended devices the fixed values follow.
    void SetDefaults(bool extendedDevice);
    // Extended devices have no printer, fixed ports and an external clock.
    void ApplyExtendedFixedValues();

    // The record as stored and sent: 64 bytes, or 66 for extended devices, with
    // the fixed values of extended devices in place.
    QByteArray BuildRecord(bool extendedDevice) const;
    // Takes the fields a record holds. False, fields unchanged, when the record
    // is empty, its length word is 0 or it is shorter than its length word.
    bool ParseRecord(const QByteArray& record, bool extendedDevice);

    // Writes the record as the whole main file, which must exist already; a
    // failure reports the file error and leaves the old file as it was.
    bool Save(const QString& path, bool extendedDevice);
    // Reads the record of the main file. False, fields unchanged, for an empty
    // file or length word 0; a file shorter than its length word shows M29.
    bool Load(const QString& path, bool extendedDevice);

    // Made by a release before format version 2, to be converted.
    bool IsOldVersion() const { return m_formatVersion < kCurrentAttributesFormatVersion; }

    // Registers every tag reference with tags under the object type of its
    // role; a reference to a missing index shows T09 and gets an internal tag.
    void RegisterSystemTags(CTagDatabase& tags);

    std::uint16_t TagReference(AttributeTag tag) const { return m_tags[std::size_t(tag)].GetValue(); }
    void SetTagReference(AttributeTag tag, std::uint16_t index) { m_tags[std::size_t(tag)].SetValue(index); }

    std::uint8_t ClockSourceByte() const { return m_clockSource; }
    void SetClockSourceByte(std::uint8_t source) { m_clockSource = source; }

    std::uint8_t PriorityDisplayTime() const { return m_priorityDisplayTime; }
    void SetPriorityDisplayTime(std::uint8_t seconds) { m_priorityDisplayTime = seconds; }
    std::uint8_t PriorityListSize() const { return m_priorityListSize; }
    void SetPriorityListSize(std::uint8_t size) { m_priorityListSize = size; }
    std::uint8_t NormalDisplayTime() const { return m_normalDisplayTime; }
    void SetNormalDisplayTime(std::uint8_t seconds) { m_normalDisplayTime = seconds; }
    std::uint8_t NormalListSize() const { return m_normalListSize; }
    void SetNormalListSize(std::uint8_t size) { m_normalListSize = size; }
    std::uint8_t BlinkOnTime() const { return m_blinkOnTime; }
    void SetBlinkOnTime(std::uint8_t tenths) { m_blinkOnTime = tenths; }
    std::uint8_t BlinkOffTime() const { return m_blinkOffTime; }
    void SetBlinkOffTime(std::uint8_t tenths) { m_blinkOffTime = tenths; }
    std::uint8_t PowerUpInterval() const { return m_powerUpInterval; }
    void SetPowerUpInterval(std::uint8_t tenths) { m_powerUpInterval = tenths; }
    std::uint16_t MessageInterval() const { return m_messageInterval.GetValue(); }
    void SetMessageInterval(std::uint16_t tenths) { m_messageInterval.SetValue(tenths); }

    // Printer port: codes as in the record (baud rate 0-5 for 1200-38400,
    // parity 0 none 1 odd 2 even, data bits 0 seven 1 eight, stop bits 0 one 1 two).
    std::uint8_t PrinterBaudRate() const { return m_baudRate; }
    void SetPrinterBaudRate(std::uint8_t code) { m_baudRate = code; }
    std::uint8_t PrinterParity() const { return m_parity; }
    void SetPrinterParity(std::uint8_t code) { m_parity = code; }
    std::uint8_t PrinterDataBits() const { return m_dataBits; }
    void SetPrinterDataBits(std::uint8_t code) { m_dataBits = code; }
    std::uint8_t PrinterStopBits() const { return m_stopBits; }
    void SetPrinterStopBits(std::uint8_t code) { m_stopBits = code; }
    std::uint8_t RequireCts() const { return m_requireCts; }
    void SetRequireCts(std::uint8_t on) { m_requireCts = on; }
    std::uint8_t ControlRts() const { return m_controlRts; }
    void SetControlRts(std::uint8_t on) { m_controlRts = on; }
    std::uint8_t SelectRs485() const { return m_selectRs485; }
    void SetSelectRs485(std::uint8_t on) { m_selectRs485 = on; }

    std::uint8_t FormatVersion() const { return m_formatVersion; }

    std::uint8_t Port(PortRole role) const { return m_ports[std::size_t(role)]; }
    void SetPort(PortRole role, std::uint8_t code) { m_ports[std::size_t(role)] = code; }
    const PortAssignments& Ports() const { return m_ports; }
    void SetPorts(const PortAssignments& ports) { m_ports = ports; }
    // A new project on an option-card PLC driver leaves the PLC port to the card.
    void SetPlcDriverPorts(std::uint8_t plc1, std::uint8_t plc2)
    {
        SetPort(PortRole::PLC1_DRIVER, plc1);
        SetPort(PortRole::PLC2_DRIVER, plc2);
    }

    // Where status messages appear: group 0-15 and unit 0-4095 on base devices,
    // a network marquee or group identifier on extended ones.
    std::uint8_t StatusGroup() const { return m_statusGroup; }
    void SetStatusGroup(std::uint8_t group) { m_statusGroup = group; }
    std::uint16_t StatusUnit() const { return m_statusUnit; }
    void SetStatusUnit(std::uint16_t unit) { m_statusUnit = unit; }
    std::uint16_t StatusGroupAndUnit() const;
    std::uint16_t StatusNetworkId() const { return m_statusNetworkId.GetValue(); }
    void SetStatusNetworkId(std::uint16_t id) { m_statusNetworkId.SetValue(id); }
    // Only 1 means yes; the byte is kept as read.
    bool IncludeFrameInformation() const { return m_includeFrameInfo == 1; }
    void SetIncludeFrameInformation(bool include) { m_includeFrameInfo = include ? 1 : 0; }
    // Stick indexes 0-7 for "1" to "8".
    std::uint8_t TopStick() const { return m_topStick; }
    void SetTopStick(std::uint8_t index) { m_topStick = index; }
    std::uint8_t BottomStick() const { return m_bottomStick; }
    void SetBottomStick(std::uint8_t index) { m_bottomStick = index; }

    bool operator==(const CProjectAttributes& other) const = default;

private:
    std::array<CLsbMsb, kAttributeTagCount> m_tags{};
    std::uint8_t m_clockSource = 0;
    std::uint8_t m_priorityDisplayTime = 5;
    std::uint8_t m_priorityListSize = 99;
    std::uint8_t m_normalDisplayTime = 5;
    std::uint8_t m_normalListSize = 99;
    std::uint8_t m_baudRate = 3;
    std::uint8_t m_parity = 0;
    std::uint8_t m_dataBits = 1;
    std::uint8_t m_stopBits = 0;
    std::uint8_t m_requireCts = 1;
    std::uint8_t m_controlRts = 1;
    std::uint8_t m_selectRs485 = 0;
    std::uint8_t m_formatVersion = kCurrentAttributesFormatVersion;
    PortAssignments m_ports{PORT_COM1, PORT_COM3, PORT_NOT_USED, PORT_NOT_USED, PORT_PLC};
    std::uint8_t m_statusGroup = 0;
    std::uint16_t m_statusUnit = 0;
    std::uint8_t m_includeFrameInfo = 1;
    std::uint8_t m_topStick = 1;
    std::uint8_t m_bottomStick = 4;
    std::uint8_t m_blinkOnTime = 5;
    std::uint8_t m_blinkOffTime = 5;
    std::uint8_t m_powerUpInterval = 10;
    CLsbMsb m_messageInterval{500};
    CLsbMsb m_statusNetworkId{};
};
