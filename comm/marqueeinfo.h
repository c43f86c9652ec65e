#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <array>
#include <optional>
#include <utility>

// What a marquee says about itself in the reply to command 18: its type,
// versions, memory and the PLC drivers and option board it carries.
class MarqueeInfo {
public:
    static constexpr int kSize = 44;
    // Old firmware answers with the first four bytes as the number 1.
    static constexpr quint8 kOldFirmwareType = 208;

    // None when the reply is shorter than kSize; bytes after it are ignored.
    static std::optional<MarqueeInfo> Parse(const QByteArray& reply);

    // The last information read successfully in this process, if any.
    static std::optional<MarqueeInfo> LastRead();
    static void Remember(const MarqueeInfo& info);
    static void Forget();

    const QByteArray& Bytes() const { return m_bytes; }

    quint8 TypeCode() const;
    char HardwareRevision() const { return char(Byte(1)); }
    char BootLetter() const { return char(Byte(2)); }
    quint8 BootNumber() const { return Byte(3); }
    char FirmwareLetter() const { return char(Byte(4)); }
    quint8 FirmwareNumber() const { return Byte(5); }
    // "letter.number", as the marquee shows its versions.
    QString BootVersionText() const;
    QString FirmwareVersionText() const;

    quint32 ExecFlash() const { return Le32(6); }
    quint32 UserFlash() const { return Le32(10); }
    bool HasUserFlash() const { return UserFlash() != 0; }
    quint32 TotalUserMemory() const { return Le32(14); }
    quint32 FreeMemory() const { return Le32(18); }
    quint32 UserProgramSize() const { return Le32(22); }

    std::array<quint8, 2> Plc1DriverId() const { return {Byte(26), Byte(27)}; }
    quint8 Plc1DriverRevision() const { return Byte(28); }
    quint8 OptionBoardId() const { return Byte(30); }
    quint8 OptionBoardRevision1() const { return Byte(31); }
    quint8 OptionBoardRevision2() const { return Byte(32); }
    quint32 SystemMemory() const { return Le32(33); }
    quint32 DriverMemory() const { return Le32(37); }
    std::array<quint8, 2> Plc2DriverId() const { return {Byte(41), Byte(42)}; }
    bool HasPlc2Driver() const { return Byte(41) != 0 && Byte(42) != 0; }
    quint8 Plc2DriverRevision() const { return Byte(43); }
    // PLC 1 or 2; the driver id the PLC attributes file starts with.
    std::array<quint8, 2> PlcDriverId(int plc) const { return plc == 2 ? Plc2DriverId() : Plc1DriverId(); }

private:
    explicit MarqueeInfo(QByteArray bytes) : m_bytes(std::move(bytes)) {}
    quint8 Byte(int offset) const { return quint8(m_bytes[offset]); }
    quint32 Le32(int offset) const;

    QByteArray m_bytes;  // exactly kSize bytes
};
