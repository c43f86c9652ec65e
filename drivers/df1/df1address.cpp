/*
 * Parses SLC 500 / MicroLogix address text with a forward-only cursor and fills a Df1Address from
 * the file type table. ParseDf1Address reads the prefix letters and the file number, then either a
 * whole-file bit or ':' with an element and a tail. IsWellFormed checks filled fields against the
 * same table. CanonicalText and IsWritable look members up by sub-element and bit.
 */
#include "df1/df1address.h"

namespace vxdf1 {

namespace {

// Longest accepted text after trimming, e.g. "ST255:255.LEN" with room to spare.
constexpr int kMaxAddressLength = 16;
// Four digits reach 9999, more than any file, element or whole-file bit needs, which keeps the int
// arithmetic far from overflow.
constexpr int kMaxNumberDigits = 4;

// Reads the text left to right; every read either takes what it wants or nothing.
class Cursor {
public:
    explicit Cursor(QStringView text) : m_text(text) {}

    bool AtEnd() const { return m_position == m_text.size(); }

    bool Take(QChar c)
    {
        if (AtEnd() || m_text[m_position] != c)
            return false;
        ++m_position;
        return true;
    }

    // Only upper-case A-Z count, so the text must be upper-cased first, as ParseDf1Address does.
    QStringView Letters()
    {
        const qsizetype start = m_position;
        while (!AtEnd() && m_text[m_position] >= u'A' && m_text[m_position] <= u'Z')
            ++m_position;
        return m_text.mid(start, m_position - start);
    }

    // A decimal number of 1 to kMaxNumberDigits digits, so it never overflows.
    std::optional<int> Number()
    {
        const qsizetype start = m_position;
        int value = 0;
        while (!AtEnd() && m_text[m_position] >= u'0' && m_text[m_position] <= u'9') {
            // A fifth digit fails the whole number rather than stopping before it, so "12345" is
            // never read as 1234.
            if (m_position - start == kMaxNumberDigits)
                return std::nullopt;
            value = value * 10 + (m_text[m_position].unicode() - u'0');
            ++m_position;
        }
        if (m_position == start)
            return std::nullopt;
        return value;
    }

private:
    QStringView m_text;
    qsizetype m_position = 0;
};

bool IsFileNumberFor(const FileTypeInfo& info, int file)
{
    // Types with a fixed file accept only that number; the others accept kFirstUserFile through
    // kLastFile.
    return info.fixedFile == kNoFixedFile ? file >= kFirstUserFile && file <= kLastFile : file == info.fixedFile;
}

// After "<element>": "/bit", "/MEMBER" or ".MEMBER", or nothing.
bool ParseElementTail(Cursor& cursor, const FileTypeInfo& info, Df1Address& address)
{
    // Nothing after the element is enough for word files, but file types with members need one.
    if (cursor.AtEnd())
        return info.members.empty();
    const bool slash = cursor.Take(u'/');
    if (!slash && !cursor.Take(u'.'))
        return false;
    if (!info.members.empty()) {
        const std::optional<Member> member = MemberNamed(info, cursor.Letters());
        // A slash names bits only, as in T4:0/DN.
        if (!member || (slash && member->bit == kNoBit))
            return false;
        address.subElement = member->subElement;
        address.bit = member->bit;
        return true;
    }
    // Word files take only "/bit", so ".5" fails. The bit must be below bitsPerWord, so a type
    // with 0 bits per word refuses every bit.
    const std::optional<int> bit = slash ? cursor.Number() : std::nullopt;
    if (!bit || *bit >= info.bitsPerWord)
        return false;
    address.bit = std::uint8_t(*bit);
    return true;
}

}  // namespace

bool IsWellFormed(const Df1Address& address)
{
    const std::optional<FileTypeInfo> info = InfoForCode(std::uint8_t(address.type));
    if (!info || !IsFileNumberFor(*info, address.file))
        return false;
    if (!info->members.empty())
        return MemberAt(*info, address.subElement, address.bit).has_value();
    return address.subElement == 0 && (!address.HasBit() || address.bit < info->bitsPerWord);
}

std::optional<Df1Address> ParseDf1Address(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || trimmed.size() > kMaxAddressLength)
        return std::nullopt;
    // ASCII only, before upper-casing turns letters like U+0131 into I.
    for (const QChar c : trimmed) {
        if (c.unicode() > 0x7F)
            return std::nullopt;
    }
    const QString upper = trimmed.toUpper();
    Cursor cursor(upper);
    const std::optional<FileTypeInfo> info = InfoForPrefix(cursor.Letters());
    if (!info)
        return std::nullopt;

    Df1Address address;
    address.type = info->type;
    const std::optional<int> file = cursor.Number();
    // A given file number must suit the type. A missing one is allowed only for a type with a
    // fixed file, which then takes that file, so "O:0" is file 0.
    if (file ? !IsFileNumberFor(*info, *file) : info->fixedFile == kNoFixedFile)
        return std::nullopt;
    address.file = std::uint8_t(file.value_or(info->fixedFile));

    if (info->type == FileType::Bit && file && cursor.Take(u'/')) {
        // The bit file as one run of bits: B3/16 is bit 0 of B3:1.
        const std::optional<int> bit = cursor.Number();
        // Example with 16 bits per word: B3/16 gives element 16 / 16 = 1 and bit 16 % 16 = 0. The
        // highest bit is (kLastElement + 1) * 16 - 1.
        if (!bit || *bit > (kLastElement + 1) * info->bitsPerWord - 1 || !cursor.AtEnd())
            return std::nullopt;
        address.element = std::uint8_t(*bit / info->bitsPerWord);
        address.bit = std::uint8_t(*bit % info->bitsPerWord);
        return address;
    }

    if (!cursor.Take(u':'))
        return std::nullopt;
    const std::optional<int> element = cursor.Number();
    if (!element || *element > kLastElement)
        return std::nullopt;
    address.element = std::uint8_t(*element);
    // The tail must end the text, so trailing characters fail: in "N7:0X" the X is neither '/' nor
    // '.'.
    if (!ParseElementTail(cursor, *info, address) || !cursor.AtEnd())
        return std::nullopt;
    return address;
}

QString CanonicalText(const Df1Address& address)
{
    const FileTypeInfo& info = InfoFor(address.type);
    QString text = QLatin1StringView(info.prefix);
    if (info.fixedFile == kNoFixedFile)
        text += QString::number(address.file);
    text += u':' + QString::number(address.element);
    if (!info.members.empty()) {
        const std::optional<Member> member = MemberAt(info, address.subElement, address.bit);
        // An address whose sub-element and bit match no member gets no suffix.
        if (member)
            text += u'.' + QLatin1StringView(member->name);
    } else if (address.HasBit()) {
        text += u'/' + QString::number(address.bit);
    }
    return text;
}

bool IsWritable(const Df1Address& address)
{
    const FileTypeInfo& info = InfoFor(address.type);
    if (info.readOnly)
        return false;
    const std::optional<Member> member = MemberAt(info, address.subElement, address.bit);
    // Word files are writable unless their type is read only; member files also need the member
    // itself to be writable.
    return info.members.empty() || (member && member->writable);
}

}  // namespace vxdf1
