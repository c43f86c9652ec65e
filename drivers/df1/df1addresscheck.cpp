/*
 * Turns address text into a check result for the editor: valid with its canonical text, wrong type
 * with a reason, or invalid with a hint. When the parser refuses a text, WhyInvalid reads it again
 * in the parser's order and names the first part that does not fit. Its examples use each type's
 * default file number. WhyNotType explains a data type refusal once the address itself has parsed.
 */
#include "df1/df1addresscheck.h"

#include <QStringList>

#include "df1/df1address.h"
#include "df1/df1datatypes.h"
#include "drivers/api/plcdriverapi.h"

namespace vxdf1 {

namespace {

using vxdriver::AddressCheck;

// Used only in the wording of messages.
const QString kFileTypes = QStringLiteral("O, I, S, B, T, C, R, N, F, ST, L or A");

// What a file type holds and what its element is called, as the user reads it.
struct Wording {
    const char* holds;
    const char* element;
};

Wording WordingOf(FileType type)
{
    switch (type) {
    case FileType::Output:
        return {"outputs", "word"};
    case FileType::Input:
        return {"inputs", "word"};
    case FileType::Status:
        return {"status", "word"};
    case FileType::Bit:
        return {"bits", "word"};
    case FileType::Timer:
        return {"timers", "timer"};
    case FileType::Counter:
        return {"counters", "counter"};
    case FileType::Control:
        return {"controls", "control"};
    case FileType::Integer:
        return {"integers", "word"};
    case FileType::Float:
        return {"floats", "element"};
    case FileType::String:
        return {"strings", "string"};
    case FileType::Long:
        return {"long integers", "long"};
    case FileType::Ascii:
        return {"ASCII characters", "word"};
    }
    // Reached only for a value outside the enumerators, since every case above returns.
    return {"data", "element"};
}

// The file numbers a new processor's data table starts with.
int DefaultFile(FileType type)
{
    switch (type) {
    case FileType::Timer:
        return 4;
    case FileType::Counter:
        return 5;
    case FileType::Control:
        return 6;
    case FileType::Float:
        return 8;
    case FileType::String:
        return 9;
    case FileType::Long:
        return 10;
    case FileType::Ascii:
        return 11;
    case FileType::Bit:
        return 3;
    // Integer files land here, as do fixed-file types, whose number Example never prints.
    default:
        return 7;
    }
}

QString Example(const FileTypeInfo& info)
{
    // Example: an integer file gives "N7:0", a timer "T4:0." followed by its first member's name,
    // and a fixed-file type such as O gives "O:0".
    QString text = QLatin1StringView(info.prefix);
    if (info.fixedFile == kNoFixedFile)
        text += QString::number(DefaultFile(info.type));
    text += QStringLiteral(":0");
    if (!info.members.empty())
        text += u'.' + QLatin1StringView(info.members.front().name);
    return text;
}

QString Members(const FileTypeInfo& info)
{
    QStringList names;
    for (const Member& member : info.members)
        names.append(u'.' + QLatin1StringView(member.name));
    return names.join(u' ');
}

// Reads the leading digits; none when there are none or too many to be a number here.
std::optional<int> LeadingNumber(QStringView text, qsizetype& position)
{
    const qsizetype start = position;
    // Stops after five digits, one more than the parser reads. A number that is too long still
    // yields a value, and that value falls outside every range checked here.
    while (position < text.size() && text[position].isDigit() && position - start < 5)
        ++position;
    if (position == start)
        return std::nullopt;
    return text.mid(start, position - start).toInt();
}

// Why a text the parser refused is not an address, in the order it is read.
QString WhyInvalid(const QString& upper)
{
    // Non-ASCII characters are refused first, as the parser does, before any position is read.
    for (const QChar c : upper)
        if (c.unicode() > 0x7F)
            return QStringLiteral("letters, digits and : / . only");
    qsizetype position = 0;
    while (position < upper.size() && upper[position] >= u'A' && upper[position] <= u'Z')
        ++position;
    const QString prefix = upper.left(position);
    const std::optional<FileTypeInfo> info = InfoForPrefix(prefix);
    if (!info)
        return prefix.isEmpty() ? QStringLiteral("start with the file type: %1").arg(kFileTypes)
                                : QStringLiteral("no file type %1; use %2").arg(prefix, kFileTypes);
    const Wording wording = WordingOf(info->type);
    const QString about = QStringLiteral("file type %1 holds %2").arg(prefix, QLatin1StringView(wording.holds));
    const std::optional<int> file = LeadingNumber(upper, position);
    // For fixed-file types the number is optional, and only a wrong one is named; every other type
    // needs a number in 3-255.
    if (info->fixedFile != kNoFixedFile) {
        if (file && *file != info->fixedFile)
            return QStringLiteral("%1 is file %2 only, e.g. %3").arg(prefix).arg(info->fixedFile).arg(Example(*info));
    } else if (!file || *file < kFirstUserFile || *file > kLastFile) {
        return QStringLiteral("%1; file number 3-255, e.g. %2").arg(about, Example(*info));
    }
    // A slash right after a bit file's number starts a whole-file bit, so whatever failed is in
    // its range or in what follows it.
    if (info->type == FileType::Bit && position < upper.size() && upper[position] == u'/')
        return QStringLiteral("%1; bit through the file 0-4095, e.g. B3/16").arg(about);
    if (position >= upper.size() || upper[position] != u':')
        return QStringLiteral("%1; write file:%2, e.g. %3").arg(about, QLatin1StringView(wording.element), Example(*info));
    ++position;
    const std::optional<int> element = LeadingNumber(upper, position);
    if (!element || *element > kLastElement)
        return QStringLiteral("%1; %2 0-255").arg(about, QLatin1StringView(wording.element));
    // The element parsed, so anything left to refuse lies after it; for member types, all members
    // are listed.
    if (!info->members.empty())
        return QStringLiteral("%1; members %2").arg(about, Members(*info));
    // Types with no bits take nothing after the element.
    if (info->bitsPerWord == 0)
        return QStringLiteral("%1; no bits, just %2").arg(about, Example(*info));
    // Example for N: "file type N holds integers; bit 0-15 after '/', e.g. N7:0/3".
    return QStringLiteral("%1; bit 0-%2 after '/', e.g. %3/3").arg(about).arg(info->bitsPerWord - 1).arg(Example(*info));
}

QString WhyNotType(const Df1Address& address, int dataType)
{
    const QString type = vxdriver::DataTypeDisplayName(dataType);
    const FileTypeInfo& info = InfoFor(address.type);
    const QString text = CanonicalText(address);
    // Called only after IsDataTypeAllowed refused the pairing, so the first rule below that
    // applies gives the reason; a bit suits Discrete only.
    if (address.HasBit())
        return QStringLiteral("%1 is a bit: Discrete only, not %2").arg(text, type);
    switch (dataType) {
    case VX_PLC_TYPE_DISCRETE:
        // Keeps the text up to the member's dot and appends DN, so "T4:0.ACC" suggests "T4:0.DN".
        if (!info.members.empty())
            return QStringLiteral("%1 is a word; Discrete needs a status bit, e.g. %2")
                .arg(text, text.left(text.indexOf(u'.')) + QStringLiteral(".DN"));
        if (info.bitsPerWord == 0)
            return QStringLiteral("file type %1 holds %2: no bits for Discrete")
                .arg(QLatin1StringView(info.prefix), QLatin1StringView(WordingOf(address.type).holds));
        return QStringLiteral("%1 is a whole %2; Discrete needs a bit, e.g. %1/0")
            .arg(text, QLatin1StringView(WordingOf(address.type).element));
    case VX_PLC_TYPE_FLOATING_PT_32:
        return QStringLiteral("FloatingPoint 32 bit needs a float file, e.g. F8:0");
    case VX_PLC_TYPE_ASCII_STRING:
        return QStringLiteral("String needs a string or ASCII file, e.g. ST9:0 or A11:0");
    case VX_PLC_TYPE_NOTHING:
        return QStringLiteral("Nothing has no PLC address");
    default:
        break;
    }
    if (address.type == FileType::Float)
        return QStringLiteral("file type F holds floats: FloatingPoint 32 bit only");
    if (address.type == FileType::String)
        return QStringLiteral("file type ST holds strings: String only");
    // Sub-elements are the PRE/ACC/LEN/POS words, so any wider type is refused on them.
    if (address.subElement != 0)
        return QStringLiteral("%1 is one 16-bit word: 8- and 16-bit types only").arg(text);
    // With one word per element, a two-word type cannot start at the last element, since it would
    // run past the file.
    if (info.wordsPerElement == 1 && address.element == kLastElement)
        return QStringLiteral("%1 needs two words; %2 is the last of the file").arg(type, text);
    return QStringLiteral("%1 cannot hold %2").arg(text, type);
}

}  // namespace

vxdriver::AddressCheck CheckAddress(const QString& text, int dataType)
{
    const QString trimmed = text.trimmed();
    // Blank text gives a default-constructed result, not an invalid one.
    if (trimmed.isEmpty())
        return {};
    const std::optional<Df1Address> address = ParseDf1Address(trimmed);
    // Texts longer than 16 characters, the parser's limit, get the length message; shorter
    // refusals get the reason found by reading the text step by step.
    if (!address)
        return AddressCheck::Invalid(trimmed.size() > 16 ? QStringLiteral("too long: at most 16 characters")
                                                         : WhyInvalid(trimmed.toUpper()));
    const QString canonical = CanonicalText(*address);
    // kNoDataType skips the type rule, so only the address itself is checked.
    if (dataType != vxdriver::kNoDataType && !IsDataTypeAllowed(*address, dataType))
        return AddressCheck::WrongType(canonical, WhyNotType(*address, dataType));
    return AddressCheck::Valid(canonical);
}

}  // namespace vxdf1
