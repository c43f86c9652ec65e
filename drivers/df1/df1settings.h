#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

#include "common/atrfile.h"

// The serial link settings the marquee uses to talk to the processor, kept
// as the body of the attribute file. Body layout, version 2, 15 bytes:
//   [0]      body format version, 2
//   [1]      processor station address 0-254
//   [2..5]   baud rate, LE32 (1200 ... 115200)
//   [6]      parity: 0 none, 1 odd, 2 even
//   [7]      error check: 0 BCC, 1 CRC
//   [8]      duplex: 0 full, 1 half
//   [9..10]  response timeout in ms, LE16 (50-10000)
//   [11..12] poll interval in ms, LE16 (10-60000)
//   [13]     retries 0-10
//   [14]     the marquee's own node address 0-254
// Version 1 bodies (14 bytes, [0] = 1, no [14]) are still read; their
// marquee node is 0, or 1 when the processor is station 0.
namespace vxdf1 {

enum class Parity : std::uint8_t { None = 0, Odd = 1, Even = 2 };
enum class ErrorCheck : std::uint8_t { Bcc = 0, Crc = 1 };
enum class Duplex : std::uint8_t { Full = 0, Half = 1 };

struct Df1Settings {
    std::uint8_t stationAddress = 1;
    std::uint32_t baudRate = 19200;
    Parity parity = Parity::None;
    ErrorCheck errorCheck = ErrorCheck::Crc;
    Duplex duplex = Duplex::Full;
    std::uint16_t timeoutMs = 1000;
    std::uint16_t pollIntervalMs = 500;
    std::uint8_t retries = 3;
    std::uint8_t marqueeNode = 0;
    friend bool operator==(const Df1Settings&, const Df1Settings&) = default;
};

constexpr int kSettingsBodySize = 15;
constexpr std::uint8_t kSettingsBodyVersion = 2;
constexpr int kSettingsBodySizeV1 = 14;
constexpr std::uint8_t kSettingsBodyVersionV1 = 1;

QByteArray SettingsBody(const Df1Settings& settings);
// Version 2 or version 1 bodies; none for a body of another size or version,
// or with a value out of range.
std::optional<Df1Settings> ParseSettingsBody(const QByteArray& body);

vxdriver::AtrFile SettingsAtrFile(const Df1Settings& settings);
// The settings of an intact attribute file written for this driver, else none.
std::optional<Df1Settings> SettingsFromAtrFile(const vxdriver::AtrFile& file);
std::optional<Df1Settings> ReadSettingsFile(const QString& path);
bool WriteSettingsFile(const QString& path, const Df1Settings& settings);

// Help on the settings, shown beside the attribute editor.
const char* SettingsHelpText();

}  // namespace vxdf1
