#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <span>
#include <vector>

class CTagDatabase;

// Message text in the marquee's own byte encoding: ESC-introduced commands,
// 255 as line end, 147 as a reserved position (memory and message file only).
using TextBody = QByteArray;

inline constexpr std::uint8_t kEscape = 27;
inline constexpr std::uint8_t kLineEnd = 255;
inline constexpr std::uint8_t kReservedPosition = 147;
inline constexpr int kMaxBodyBytes = 200;
inline constexpr int kMaxPrinterSlaveCharacters = 40;
inline constexpr int kMaxEmbeddedData = 4;

// The code byte (third byte) of a command.
enum CommandCode : std::uint8_t {
    CODE_DISCRETE_TAG = 5,
    CODE_NUMERIC_TAG = 6,
    CODE_STRING_TAG = 7,
    CODE_TIME = 8,
    CODE_DATE = 9,
    CODE_PRINTER_STRING = 10,
    // Also size, colour and the marquee's reserved positions, told apart by their fourth byte.
    CODE_SLAVE_STRING = 11,
    CODE_BLINK = 12,
};

// One piece of a body as the marquee reads it.
struct BodyItem {
    enum Kind { Character, LineEnd, ReservedPosition, Size, Colour, Blink, Data };
    Kind kind = Character;
    qsizetype position = 0;
    qsizetype length = 1;
    // Character: the byte; Size: '0' to '4'; Colour: '1' to '3'; Blink: the value byte.
    std::uint8_t value = 0;
    // Data: the count ran past the end of the body, so the command holds what is left.
    bool truncated = false;

    bool operator==(const BodyItem&) const = default;
};

// Splits a body into characters and commands. Formatting commands are known by
// their bytes, not their count; any other command takes count + 1 bytes (at
// least two), cut at the end of the body. Never reads past the end.
std::vector<BodyItem> SplitBody(const TextBody& body);
// Data commands (tag, time, date, printer, slave and unknown ones) in a body.
int CountDataCommands(const TextBody& body);

// Command builders.
QByteArray MakeSizeCommand(char size);      // '0' to '4'
QByteArray MakeColourCommand(char colour);  // '1' red, '2' green, '3' yellow
QByteArray MakeBlinkCommand(bool on);
QByteArray MakeTimeCommand(int format);
QByteArray MakeDateCommand(int format);
// Empty when the texts make the count byte overflow.
QByteArray MakeDiscreteTagCommand(std::uint16_t index, const QByteArray& onText, const QByteArray& offText);
QByteArray MakeNumericTagCommand(std::uint16_t index, std::uint8_t displayFormat, std::uint8_t digits,
                                 std::uint8_t fractionalDigits, std::uint8_t padding);
QByteArray MakeStringTagCommand(std::uint16_t index);
// Empty when the text makes the count byte overflow.
QByteArray MakePrinterStringCommand(const QByteArray& text);
QByteArray MakeSlaveStringCommand(const QByteArray& text);

// The seven text fields that describe one embedded data command.
struct EmbeddedData {
    QString name;  // "<tag name>", a time or date token, or a printer/slave marker
    QString onText;
    QString offText;
    QString displayFormat;
    QString digits;
    QString fractionalDigits;
    QString padding;

    bool operator==(const EmbeddedData&) const = default;
};

// Name fields of printer and slave strings, whose text travels in the ON text.
// Tag name fields always have angle brackets, so these never name a tag.
inline constexpr const char* kPrinterStringName = "#PRINT";
inline constexpr const char* kSlaveStringName = "#SLAVE";

struct BodyText {
    QString text;
    std::vector<EmbeddedData> embedded;  // at most kMaxEmbeddedData

    bool operator==(const BodyText&) const = default;
};

// The text form of a body. Bytes 1 to 31 are written as their "<0xNN>" tokens
// so that the text stays one line; 0 bytes outside commands and commands that
// cannot be described are left out.
BodyText BodyToText(const TextBody& body, const CTagDatabase& tags);
// BodyToText's text alone, without building the entries: what lists show and sort by.
QString BodyToTokenText(const TextBody& body, const CTagDatabase& tags);

enum class TextToBodyError {
    None,
    TagNotFound,  // failedName holds the name field
    DataTooLong,  // an ON/OFF, printer or slave text does not fit its command
};

struct TextToBodyResult {
    TextBody body;
    TextToBodyError error = TextToBodyError::None;
    QString failedName;

    bool Ok() const { return error == TextToBodyError::None; }
};

// The body of a text form with its embedded data entries (only the first
// kMaxEmbeddedData are used). Shows no message; the importer reports failures.
TextToBodyResult TextToBody(const QString& text, std::span<const EmbeddedData> embedded, const CTagDatabase& tags);

// Marquee form: every run of k reserved positions becomes 27, k+2, 11 and k
// zero bytes. Bytes inside commands are never touched.
QByteArray ExpandReservedPositions(const TextBody& body);
// The inverse, applied to every body read from a record. An empty slave string
// has the bytes of one reserved position (27, 3, 11, 0) and reads back as one.
TextBody CollapseReservedPositions(const QByteArray& bytes);

// The label the editor shows for a data command, "<DISCRETE>", "<##_#>" and the
// like. An unknown or short command shows Error M34 and gives an empty text.
QString EmbeddedDataLabel(const QByteArray& command);

// Length checks on apply; each shows its message and returns false when too long.
bool CheckBodyLength(const TextBody& body);
bool CheckPrinterSlaveStringLength(const QByteArray& text);

struct NonPrintableCharacter {
    std::uint8_t byte;
    const char* token;
    const char* name;
};
// Bytes 1 to 31 as the non-printable character dialog offers them. Byte 27
// cannot be stored as a character: it always starts a command.
std::span<const NonPrintableCharacter, 31> NonPrintableCharacters();
bool IsStorableNonPrintable(std::uint8_t byte);

// "<HH:MM:SS_24>" ... and "<DD:MMM:YY>" ..., by format number.
std::span<const char* const, 4> TimeFormatTokens();
std::span<const char* const, 4> DateFormatTokens();
// "LEADING ZEROS", "LEADING SPACES", "TRAILING SPACES", by padding number.
std::span<const char* const, 3> PaddingNames();
// The editor names of the sizes '0' to '4'.
std::span<const char* const, 5> SizeNames();
inline constexpr const char* kAutoSizeDigits = "AUTOSIZE";
