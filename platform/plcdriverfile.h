#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

// The marquee-side program of a PLC driver, kept in "PLC_Drivers" as
// "STEM_Rn.vdr" and sent to the sign on upload. Bytes: "VXDR", family, model,
// revision letter, sub-revision, payload length (LE32), payload byte sum
// (LE32), then the payload.
struct PlcDriverFile {
    std::uint8_t family = 0;
    std::uint8_t model = 0;
    char revision = 'A';
    std::uint8_t subRevision = 0;
    QByteArray payload;

    static constexpr int kHeaderSize = 16;

    QByteArray Bytes() const;
    // None unless the bytes are one whole, intact driver file.
    static std::optional<PlcDriverFile> Parse(const QByteArray& bytes);
    // Reads only the header of the file at path, checks the length it names.
    static std::optional<PlcDriverFile> ReadHeader(const QString& path);

    // The newest driver file for the identifiers among folder's "STEM_*.vdr"
    // files, by revision; empty when there is none.
    static QString FindNewest(const QString& folder, const QString& stem, std::uint8_t family, std::uint8_t model);
};
