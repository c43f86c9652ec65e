#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

#include "common/atrfile.h"

// The serial line settings the marquee uses to poll the slave, kept as the
// body of the attribute file. Body layout, 14 bytes:
//   [0]      body format version, 1
//   [1]      slave address 1-247
//   [2..5]   baud rate, LE32 (1200 ... 115200)
//   [6]      data bits, 7 or 8
//   [7]      parity: 0 none, 1 odd, 2 even
//   [8]      stop bits, 1 or 2
//   [9..10]  response timeout in ms, LE16 (50-10000)
//   [11..12] poll interval in ms, LE16 (10-60000)
//   [13]     retries 0-10
namespace vxmodbus {

enum class Parity : std::uint8_t { None = 0, Odd = 1, Even = 2 };

struct ModbusSettings {
    std::uint8_t slaveAddress = 1;
    std::uint32_t baudRate = 9600;
    std::uint8_t dataBits = 8;
    Parity parity = Parity::Even;
    std::uint8_t stopBits = 1;
    std::uint16_t timeoutMs = 1000;
    std::uint16_t pollIntervalMs = 500;
    std::uint8_t retries = 3;
    friend bool operator==(const ModbusSettings&, const ModbusSettings&) = default;
};

constexpr int kSettingsBodySize = 14;
constexpr std::uint8_t kSettingsBodyVersion = 1;

QByteArray SettingsBody(const ModbusSettings& settings);
// None for a body of another size or version, or with a value out of range.
std::optional<ModbusSettings> ParseSettingsBody(const QByteArray& body);

vxdriver::AtrFile SettingsAtrFile(const ModbusSettings& settings);
// The settings of an intact attribute file written for this driver, else none.
std::optional<ModbusSettings> SettingsFromAtrFile(const vxdriver::AtrFile& file);
std::optional<ModbusSettings> ReadSettingsFile(const QString& path);
bool WriteSettingsFile(const QString& path, const ModbusSettings& settings);

// Help on the settings, shown beside the attribute editor.
const char* SettingsHelpText();

}  // namespace vxmodbus
