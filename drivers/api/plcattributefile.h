#pragma once

#include <QByteArray>
#include <cstdint>
#include <optional>

// A PLC attribute file (".atr" / ".ats"): the editor keeps a 32-byte header,
// the marquee receives the body. Header: "VXAT", family, model, format
// version, 0, body length (LE32), body byte sum (LE32), the driver file stem
// (16 bytes, NUL-padded). Drivers write these files; the editor rebuilds one
// when a body comes back from the marquee.
struct PlcAttributeFile {
    std::uint8_t family = 0;
    std::uint8_t model = 0;
    std::uint8_t version = 1;
    QByteArray stem;
    QByteArray body;

    static constexpr int kHeaderSize = 32;

    QByteArray Bytes() const;
    // None when the bytes are not a whole, intact attribute file.
    static std::optional<PlcAttributeFile> Parse(const QByteArray& bytes);
};
