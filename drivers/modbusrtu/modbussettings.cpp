/*
 * Serialises the line settings as a fixed body: version, slave address, 32-bit baud rate, data
 * bits, parity, stop bits, 16-bit timeout and poll interval, and retries. It parses the body back
 * with range checks. One LineSettingsFile built from kIdentity frames the body into the attribute
 * file and is shared by the four public wrappers.
 */
#include "modbusrtu/modbussettings.h"

#include "common/linesettingsfile.h"
#include "drivers/api/littleendian.h"
#include "modbusrtu/modbusidentity.h"

namespace vxmodbus {

QByteArray SettingsBody(const ModbusSettings& settings)
{
    QByteArray body;
    // The version byte comes first, so ParseSettingsBody can refuse a body of another layout
    // before it reads any field.
    body.append(char(kSettingsBodyVersion));
    body.append(char(settings.slaveAddress));
    AppendU32(body, settings.baudRate);
    body.append(char(settings.dataBits));
    body.append(char(settings.parity));
    body.append(char(settings.stopBits));
    AppendU16(body, settings.timeoutMs);
    AppendU16(body, settings.pollIntervalMs);
    body.append(char(settings.retries));
    return body;
}

std::optional<ModbusSettings> ParseSettingsBody(const QByteArray& body)
{
    if (body.size() != kSettingsBodySize || std::uint8_t(body[0]) != kSettingsBodyVersion)
        return std::nullopt;
    ModbusSettings settings;
    settings.slaveAddress = std::uint8_t(body[1]);
    // Fields are read at the offsets SettingsBody writes them: baud at 2-5, timeout at 9-10 and
    // poll interval at 11-12.
    settings.baudRate = U32At(body, 2);
    settings.dataBits = std::uint8_t(body[6]);
    // Parity stays a raw byte until it is checked, so no out-of-range value is cast to Parity.
    const std::uint8_t parity = std::uint8_t(body[7]);
    settings.stopBits = std::uint8_t(body[8]);
    settings.timeoutMs = U16At(body, 9);
    settings.pollIntervalMs = U16At(body, 11);
    settings.retries = std::uint8_t(body[13]);
    using vxdriver::InRange;
    // Slave addresses 1-247 only, so 0 and 248-255 are refused. These ranges match
    // SettingsHelpText, so a change to one needs a change to the other.
    const bool valid = InRange(settings.slaveAddress, 1, 247) && vxdriver::IsStandardBaudRate(settings.baudRate)
        && InRange(settings.dataBits, 7, 8) && parity <= std::uint8_t(Parity::Even) && InRange(settings.stopBits, 1, 2)
        && InRange(settings.timeoutMs, 50, 10000) && InRange(settings.pollIntervalMs, 10, 60000)
        && settings.retries <= 10;
    if (!valid)
        return std::nullopt;
    settings.parity = Parity(parity);
    return settings;
}

namespace {

const vxdriver::LineSettingsFile<ModbusSettings> kSettingsFile{kIdentity, SettingsBody, ParseSettingsBody};

}  // namespace

vxdriver::AtrFile SettingsAtrFile(const ModbusSettings& settings)
{
    return kSettingsFile.Frame(settings);
}

std::optional<ModbusSettings> SettingsFromAtrFile(const vxdriver::AtrFile& file)
{
    return kSettingsFile.FromFile(file);
}

std::optional<ModbusSettings> ReadSettingsFile(const QString& path)
{
    return kSettingsFile.Read(path);
}

bool WriteSettingsFile(const QString& path, const ModbusSettings& settings)
{
    return kSettingsFile.Write(path, settings);
}

const char* SettingsHelpText()
{
    return "Modbus RTU line settings:\n"
           "Slave address: 1-247 (default 1)\n"
           "Baud rate: 1200, 2400, 4800, 9600, 19200, 38400, 57600 or 115200 (default 9600)\n"
           "Data bits: 7 or 8 (default 8)\n"
           "Parity: none, odd or even (default even)\n"
           "Stop bits: 1 or 2 (default 1)\n"
           "Response timeout: 50-10000 ms (default 1000)\n"
           "Poll interval: 10-60000 ms (default 500)\n"
           "Retries: 0-10 (default 3)";
}

}  // namespace vxmodbus
