#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

#include "tags/tagdatatype.h"

// The ".mpo" file: a 16-byte header, then the 124-byte body.
inline constexpr int kProjectOptionsFileSize = 140;
inline constexpr int kPrintLayoutValueCount = 55;

using PrintLayoutValues = std::array<std::uint16_t, kPrintLayoutValueCount>;

// The print layout of a new project; its meaning belongs to printing.
const PrintLayoutValues& DefaultPrintLayoutValues();

// Editor-side preferences of a project, kept beside the main file. A value
// type; the print settings are carried through unchanged.
class CProjectOptions {
public:
    // The device type written into the header.
    std::uint8_t DeviceType() const { return m_deviceType; }
    void SetDeviceType(std::uint8_t type) { m_deviceType = type; }

    // A value outside the known data types reads as UNSIGNED_INT_16 but is kept
    // as it came, so the file survives a round trip.
    TAG_DATA_TYPE DefaultTagDataType() const;
    std::uint32_t DefaultTagDataTypeWord() const { return m_defaultTagDataType; }
    void SetDefaultTagDataType(std::uint32_t type) { m_defaultTagDataType = type; }
    // The second default, tried for an object that refuses the first; kept in
    // the word after the first, which older readers skip.
    TAG_DATA_TYPE SecondDefaultTagDataType() const;
    std::uint32_t SecondDefaultTagDataTypeWord() const { return m_secondDefaultTagDataType; }
    void SetSecondDefaultTagDataType(std::uint32_t type) { m_secondDefaultTagDataType = type; }

    std::uint8_t PrintFlagA() const { return m_printFlagA; }
    void SetPrintFlagA(std::uint8_t flag) { m_printFlagA = flag; }
    std::uint8_t PrintFlagB() const { return m_printFlagB; }
    void SetPrintFlagB(std::uint8_t flag) { m_printFlagB = flag; }
    const PrintLayoutValues& PrintLayout() const { return m_printLayout; }
    void SetPrintLayout(const PrintLayoutValues& values) { m_printLayout = values; }

    // "Tag Name As &Address": tag names are shown as their PLC addresses.
    bool TagNameAsAddress() const { return m_tagNameAsAddress == 1; }
    void SetTagNameAsAddress(bool on) { m_tagNameAsAddress = on ? 1 : 0; }

    // The preferences of a new project (the device type stays).
    void SetDefaults();

    // The whole file: header with deviceType, then the body of these
    // preferences or of the defaults.
    QByteArray BuildFile(bool defaults) const;
    // Takes the body of a whole file; the header is not checked, so a file of
    // another device type loads. False, preferences unchanged, on a wrong size.
    bool ParseFile(const QByteArray& bytes);

    // Writes the ".mpo" file of the project whose main file is mainPath; a
    // failure shows M09 and leaves the old file as it was.
    bool Save(const QString& mainPath, bool defaults) const;
    // Reads the ".mpo" file of mainPath, made first with the defaults when it
    // is missing. A file that cannot be read or has the wrong size shows M04
    // and leaves the preferences unchanged. The device type becomes
    // brandingDeviceType, which the caller also makes the one in use.
    bool Load(const QString& mainPath, std::uint8_t brandingDeviceType);
    // The device type the ".mpo" file of mainPath was written for; none when
    // there is no whole file to read it from. Shows nothing.
    static std::optional<std::uint8_t> ReadStoredDeviceType(const QString& mainPath);

    bool operator==(const CProjectOptions& other) const = default;

private:
    std::uint8_t m_deviceType = 0;
    std::uint32_t m_defaultTagDataType = UNSIGNED_INT_16;
    std::uint32_t m_secondDefaultTagDataType = DISCRETE;
    std::uint8_t m_printFlagA = 1;
    std::uint8_t m_printFlagB = 0;
    PrintLayoutValues m_printLayout = DefaultPrintLayoutValues();
    std::uint8_t m_tagNameAsAddress = 0;
};
