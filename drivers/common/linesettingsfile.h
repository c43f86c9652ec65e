#pragma once

#include <QByteArray>
#include <QString>
#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

#include "common/atrfile.h"
#include "common/driveridentity.h"

namespace vxdriver {

// The line speeds the serial drivers accept.
inline constexpr std::array<std::uint32_t, 8> kStandardBaudRates = {1200,  2400,  4800,  9600,
                                                                     19200, 38400, 57600, 115200};

inline bool IsStandardBaudRate(std::uint32_t rate)
{
    return std::find(kStandardBaudRates.begin(), kStandardBaudRates.end(), rate) != kStandardBaudRates.end();
}

inline bool InRange(std::uint32_t value, std::uint32_t low, std::uint32_t high)
{
    return value >= low && value <= high;
}

// A serial driver's line settings kept as the body of its attribute file:
// framed for the driver, and read back only from a file of its own. Any format
// version of the frame: the body carries its own.
template <typename Settings>
struct LineSettingsFile {
    const DriverIdentity& identity;
    QByteArray (*toBody)(const Settings&);
    std::optional<Settings> (*fromBody)(const QByteArray&);

    AtrFile Frame(const Settings& settings) const { return AtrFileFor(identity, toBody(settings)); }
    std::optional<Settings> FromFile(const AtrFile& file) const
    {
        const std::optional<QByteArray> body = BodyFor(file, identity, std::nullopt);
        return body ? fromBody(*body) : std::nullopt;
    }
    std::optional<Settings> Read(const QString& path) const
    {
        const std::optional<QByteArray> body = ReadAtrBody(path, identity, std::nullopt);
        return body ? fromBody(*body) : std::nullopt;
    }
    bool Write(const QString& path, const Settings& settings) const { return WriteAtrFile(path, Frame(settings)); }
};

}  // namespace vxdriver
