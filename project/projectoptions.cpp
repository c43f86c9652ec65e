/*
 * Reads and writes the 140-byte ".mpo" options file of a project and checks its tag data type
 * words. BuildFile lays out the fixed offsets below, and ParseFile reads them back. Save and Load
 * wrap both with file access and the M09 and M04 messages. ReadStoredDeviceType reads only the
 * header's device byte. When no file exists, Load writes a default one first, so a new project
 * gets one to parse.
 */
#include "project/projectoptions.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include "base/showmessage.h"
#include "drivers/api/littleendian.h"
#include "project/projectfilename.h"

namespace {

constexpr char kSignature[] = "QZTOPT";
// The signature is padded with zero bytes to 15, so the device byte at 15 ends a 16-byte header.
// The body then holds two 4-byte words at 16 and 20, flags at 24 and 25, 55 two-byte values from
// 26 to 135, and one byte at 136. BuildFile pads the rest to 140.
constexpr int kSignatureSize = 15;
constexpr int kOffsetDeviceType = kSignatureSize;
constexpr int kOffsetDefaultTagDataType = 16;
constexpr int kOffsetSecondDefaultTagDataType = 20;
constexpr int kOffsetPrintFlagA = 24;
constexpr int kOffsetPrintFlagB = 25;
constexpr int kOffsetPrintLayout = 26;
constexpr int kOffsetTagNameAsAddress = 136;

constexpr PrintLayoutValues kDefaultPrintLayout = {
    42, 170, 115, 55, 40, 60, 40, 90,  42,  35,  60,  60,  35, 60, 35, 50, 200, 35, 35,
    35, 31,  150, 98, 75, 75, 46, 33,  33,  50,  200, 31,  125, 125, 150, 50, 300, 60, 60,
    80, 80,  80,  80, 80, 80, 80, 50,  25,  100, 100, 100, 100, 30,  30, 100, 100,
};

std::uint8_t ByteAt(const QByteArray& bytes, int offset)
{
    // Converting through uint8_t keeps bytes above 127 from reading as negative chars; callers
    // have already checked the size.
    return std::uint8_t(bytes[offset]);
}

void ReportFileError(const QString& path, const QString& reason)
{
    ShowMessageText(QStringLiteral("%1\n%2").arg(QDir::toNativeSeparators(path), reason),
                    MessageBoxType::Ok | MessageBoxType::IconError);
}

void ReportCannotOpen()
{
    ShowMessage(IDS_ERR_M04_UNABLE_TO_OPEN_OPTIONS_FILE, MessageBoxType::Ok | MessageBoxType::IconError);
}

}  // namespace

const PrintLayoutValues& DefaultPrintLayoutValues()
{
    return kDefaultPrintLayout;
}

TAG_DATA_TYPE CProjectOptions::DefaultTagDataType() const
{
    if (m_defaultTagDataType == NOTHING || !IsKnownDataType(m_defaultTagDataType))
        return UNSIGNED_INT_16;
    return TAG_DATA_TYPE(m_defaultTagDataType);
}

TAG_DATA_TYPE CProjectOptions::SecondDefaultTagDataType() const
{
    // DISCRETE stands for none: every object that takes it falls back to it anyway.
    if (m_secondDefaultTagDataType == NOTHING || !IsKnownDataType(m_secondDefaultTagDataType))
        return DISCRETE;
    return TAG_DATA_TYPE(m_secondDefaultTagDataType);
}

void CProjectOptions::SetDefaults()
{
    // The device type is saved first because assigning a fresh CProjectOptions would reset it to
    // 0.
    const std::uint8_t deviceType = m_deviceType;
    *this = CProjectOptions{};
    m_deviceType = deviceType;
}

QByteArray CProjectOptions::BuildFile(bool defaults) const
{
    CProjectOptions body = *this;
    if (defaults)
        body.SetDefaults();

    QByteArray bytes(kSignature);
    bytes.append(kSignatureSize - bytes.size(), '\0');
    AppendU8(bytes, m_deviceType);
    AppendU32(bytes, body.m_defaultTagDataType);
    AppendU32(bytes, body.m_secondDefaultTagDataType);
    AppendU8(bytes, body.m_printFlagA);
    AppendU8(bytes, body.m_printFlagB);
    for (const std::uint16_t value : body.m_printLayout)
        AppendU16(bytes, value);
    AppendU8(bytes, body.m_tagNameAsAddress);
    // Pads the 137 written bytes to 140 with zeros.
    bytes.append(kProjectOptionsFileSize - bytes.size(), '\0');
    return bytes;
}

bool CProjectOptions::ParseFile(const QByteArray& bytes)
{
    if (bytes.size() != kProjectOptionsFileSize)
        return false;
    // The first default is stored raw, even when unknown: its getter falls back, while a save
    // writes it back unchanged. The second is replaced with DISCRETE at once.
    m_defaultTagDataType = U32At(bytes, kOffsetDefaultTagDataType);
    // Other programs leave anything there; only a data type is taken.
    const std::uint32_t second = U32At(bytes, kOffsetSecondDefaultTagDataType);
    m_secondDefaultTagDataType = second != NOTHING && IsKnownDataType(second) ? second : std::uint32_t(DISCRETE);
    m_printFlagA = ByteAt(bytes, kOffsetPrintFlagA);
    m_printFlagB = ByteAt(bytes, kOffsetPrintFlagB);
    for (int i = 0; i < kPrintLayoutValueCount; ++i)
        m_printLayout[std::size_t(i)] = U16At(bytes, kOffsetPrintLayout + 2 * i);
    m_tagNameAsAddress = ByteAt(bytes, kOffsetTagNameAsAddress);
    return true;
}

bool CProjectOptions::Save(const QString& mainPath, bool defaults) const
{
    const QString path = GetProjectFileName(mainPath, ProjectFileType::PROJECT_OPTIONS);
    const QByteArray bytes = BuildFile(defaults);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        ShowMessage(IDS_ERR_M09_UNABLE_TO_CREATE_OPTIONS_FILE, MessageBoxType::Ok | MessageBoxType::IconError);
        return false;
    }
    return true;
}

bool CProjectOptions::Load(const QString& mainPath, std::uint8_t brandingDeviceType)
{
    const QString path = GetProjectFileName(mainPath, ProjectFileType::PROJECT_OPTIONS);
    // Save's result is not checked; a failed write shows up as the open failure below.
    if (!QFile::exists(path))
        Save(mainPath, true);

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // Two messages appear: the path with the system's reason, then M04.
        ReportFileError(path, file.errorString());
        ReportCannotOpen();
        return false;
    }
    // One byte more than a whole file tells a long file from a right one without reading all of it.
    const QByteArray bytes = file.read(kProjectOptionsFileSize + 1);
    if (file.error() != QFileDevice::NoError) {
        ReportFileError(path, file.errorString());
        ReportCannotOpen();
        return false;
    }
    if (!ParseFile(bytes)) {
        ReportCannotOpen();
        return false;
    }
    // The device type changes only after a successful parse, so a failed load leaves every field
    // as it was.
    m_deviceType = brandingDeviceType;
    return true;
}

std::optional<std::uint8_t> CProjectOptions::ReadStoredDeviceType(const QString& mainPath)
{
    QFile file(GetProjectFileName(mainPath, ProjectFileType::PROJECT_OPTIONS));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.read(kProjectOptionsFileSize + 1);
    // A short or long file gives none, the same as a missing one.
    if (bytes.size() != kProjectOptionsFileSize)
        return std::nullopt;
    return ByteAt(bytes, kOffsetDeviceType);
}
