/*
 * Serialises the link settings to the attribute file body and parses them back with range checks,
 * then binds both functions to the shared line settings file, which frames, reads and writes the
 * file with this driver's identity. Parsing accepts the current 15-byte body and the older 14-byte
 * one, filling the newer field with a chosen node.
 */
#include "df1/df1settings.h"

#include "common/linesettingsfile.h"
#include "drivers/api/littleendian.h"
#include "df1/df1identity.h"

namespace vxdf1 {

QByteArray SettingsBody(const Df1Settings& settings)
{
    QByteArray body;
    // The order of these appends is the body layout; a change needs a new version byte and
    // matching offsets in ParseSettingsBody.
    body.append(char(kSettingsBodyVersion));
    body.append(char(settings.stationAddress));
    AppendU32(body, settings.baudRate);
    body.append(char(settings.parity));
    body.append(char(settings.errorCheck));
    body.append(char(settings.duplex));
    AppendU16(body, settings.timeoutMs);
    AppendU16(body, settings.pollIntervalMs);
    body.append(char(settings.retries));
    body.append(char(settings.marqueeNode));
    return body;
}

std::optional<Df1Settings> ParseSettingsBody(const QByteArray& body)
{
    // An empty body gives version 0, which matches neither format, so body[0] is never read out of
    // range; the size check then guards every fixed offset below.
    const std::uint8_t version = body.isEmpty() ? 0 : std::uint8_t(body[0]);
    const bool current = version == kSettingsBodyVersion && body.size() == kSettingsBodySize;
    const bool first = version == kSettingsBodyVersionV1 && body.size() == kSettingsBodySizeV1;
    if (!current && !first)
        return std::nullopt;
    Df1Settings settings;
    settings.stationAddress = std::uint8_t(body[1]);
    settings.baudRate = U32At(body, 2);
    const std::uint8_t parity = std::uint8_t(body[6]);
    const std::uint8_t errorCheck = std::uint8_t(body[7]);
    const std::uint8_t duplex = std::uint8_t(body[8]);
    settings.timeoutMs = U16At(body, 9);
    settings.pollIntervalMs = U16At(body, 11);
    settings.retries = std::uint8_t(body[13]);
    // A first-version file had no place for the marquee's node: one the processor does not use.
    settings.marqueeNode = current ? std::uint8_t(body[14]) : std::uint8_t(settings.stationAddress == 0 ? 1 : 0);
    // The raw enum bytes are checked before conversion, so no out-of-range byte ever becomes a
    // Parity, ErrorCheck or Duplex. Unlike the set-up dialog, this check lets the marquee node
    // equal the station.
    const bool valid = settings.stationAddress <= 254
        && vxdriver::IsStandardBaudRate(settings.baudRate)
        && parity <= std::uint8_t(Parity::Even) && errorCheck <= std::uint8_t(ErrorCheck::Crc)
        && duplex <= std::uint8_t(Duplex::Half) && vxdriver::InRange(settings.timeoutMs, 50, 10000)
        && vxdriver::InRange(settings.pollIntervalMs, 10, 60000) && settings.retries <= 10
        && settings.marqueeNode <= 254;
    if (!valid)
        return std::nullopt;
    settings.parity = Parity(parity);
    settings.errorCheck = ErrorCheck(errorCheck);
    settings.duplex = Duplex(duplex);
    return settings;
}

namespace {

// One object built at load time; each read and write below goes through it.
const vxdriver::LineSettingsFile<Df1Settings> kSettingsFile{kIdentity, SettingsBody, ParseSettingsBody};

}  // namespace

vxdriver::AtrFile SettingsAtrFile(const Df1Settings& settings)
{
    return kSettingsFile.Frame(settings);
}

std::optional<Df1Settings> SettingsFromAtrFile(const vxdriver::AtrFile& file)
{
    return kSettingsFile.FromFile(file);
}

std::optional<Df1Settings> ReadSettingsFile(const QString& path)
{
    return kSettingsFile.Read(path);
}

bool WriteSettingsFile(const QString& path, const Df1Settings& settings)
{
    return kSettingsFile.Write(path, settings);
}

const char* SettingsHelpText()
{
    // The ranges and defaults here are those of ParseSettingsBody and Df1Settings, so changing
    // either means changing this text.
    return "Allen-Bradley DF1 link settings:\n"
           "Station address: 0-254, the processor's node (default 1)\n"
           "Baud rate: 1200, 2400, 4800, 9600, 19200, 38400, 57600 or 115200 (default 19200)\n"
           "Parity: none, odd or even (default none), 8 data bits, 1 stop bit\n"
           "Error check: BCC or CRC (default CRC)\n"
           "Duplex: full or half (default full)\n"
           "Response timeout: 50-10000 ms (default 1000)\n"
           "Poll interval: 10-60000 ms (default 500)\n"
           "Retries: 0-10 (default 3)";
}

}  // namespace vxdf1
