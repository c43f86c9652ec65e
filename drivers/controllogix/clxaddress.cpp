/*
 * Parses and prints ControlLogix tag addresses: a station number, '>', then a Logix tag name.
 * Parse splits off and range-checks the station, then hands the name to NameScanner. NameScanner
 * walks the name with one cursor, checking each identifier, bracketed index list and optional
 * trailing bit number, and returns the first ClxAddressError it meets while setting the address's
 * program-scope and bit flags. Parse then stores the name with the program prefix in its canonical
 * spelling and refuses names whose symbols exceed what the map data holds. ScopedName and Text
 * derive their strings from that stored name.
 */
#include "controllogix/clxaddress.h"

#include "controllogix/clxmapdata.h"
#include "drivers/api/plcdriverapi.h"

namespace clx {

namespace {

// Scan matches this case-insensitively, but Parse always writes it back with this exact spelling,
// so "program:Main.X" and "PROGRAM:Main.X" give one canonical name.
const QString kProgramPrefix = QStringLiteral("Program:");

// Only ASCII letters count, matching the characters ClxMapData can turn into symbols.
bool IsAsciiLetter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z');
}

bool IsAsciiDigit(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

bool IsWordChar(QChar c)
{
    return IsAsciiLetter(c) || IsAsciiDigit(c) || c == u'_';
}

// An empty word is not a number, so an empty segment such as the one in "A..B" falls through to
// CheckIdentifier and is reported as Syntax.
bool IsAllDigits(QStringView text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text)
        if (!IsAsciiDigit(c))
            return false;
    return true;
}

// Plain decimal without leading zeros, at most maximum; none otherwise. The
// digit count is checked first so that long runs cannot overflow.
std::optional<qint64> PlainDecimal(QStringView text, qint64 maximum)
{
    // At most ten digits keeps the value below 10^10, well inside qint64, so toLongLong cannot
    // overflow; "0" passes, "07" is refused.
    if (!IsAllDigits(text) || text.size() > 10 || (text.size() > 1 && text.front() == u'0'))
        return std::nullopt;
    const qint64 value = text.toLongLong();
    if (value > maximum)
        return std::nullopt;
    return value;
}

// The order of the checks decides the reported error: "A__B_" gives DoubleUnderscore, not
// TrailingUnderscore. A stray character such as '-' ends Word early, leaves it empty and surfaces
// here as Syntax.
ClxAddressError CheckIdentifier(QStringView word)
{
    if (word.isEmpty())
        return ClxAddressError::Syntax;
    if (!IsAsciiLetter(word.front()) && word.front() != u'_')
        return ClxAddressError::IdentifierStart;
    if (word.contains(u"__"))
        return ClxAddressError::DoubleUnderscore;
    if (word.back() == u'_')
        return ClxAddressError::TrailingUnderscore;
    if (word.size() > kMaxSegmentLength)
        return ClxAddressError::SegmentTooLong;
    return ClxAddressError::None;
}

// Walks the tag name after "id>"; every rule of the language is checked here.
class NameScanner {
public:
    explicit NameScanner(QStringView name) : m_name(name) {}

    // hasBit is only ever set to true here, so the caller must pass it in as false; Parse does
    // this with a fresh ClxAddress.
    ClxAddressError Scan(bool& programScope, bool& hasBit)
    {
        programScope = m_name.startsWith(kProgramPrefix, Qt::CaseInsensitive);
        if (programScope) {
            m_pos = kProgramPrefix.size();
            // A program-scope name needs a program identifier and a '.', so "Program:Main" alone
            // is a Syntax error.
            if (const ClxAddressError error = CheckIdentifier(Word()); error != ClxAddressError::None)
                return error;
            if (!Take(u'.'))
                return ClxAddressError::Syntax;
        }
        bool first = true;
        while (true) {
            const QStringView word = Word();
            // Only a later segment can be a bit, since a digit-led first segment fails as
            // IdentifierStart. "Status.5" is accepted, "Status.32" gives BitNumber and
            // "Status.5.X" gives BitNotLast.
            if (!first && IsAllDigits(word)) {
                hasBit = true;
                if (!PlainDecimal(word, 31))
                    return ClxAddressError::BitNumber;
                return AtEnd() ? ClxAddressError::None : ClxAddressError::BitNotLast;
            }
            first = false;
            if (const ClxAddressError error = CheckIdentifier(word); error != ClxAddressError::None)
                return error;
            // After the closing ']' only '.' or the end may follow, so "A[1]B" fails as Syntax at
            // the dot check.
            if (Take(u'['))
                if (const ClxAddressError error = Indexes(); error != ClxAddressError::None)
                    return error;
            if (AtEnd())
                return ClxAddressError::None;
            if (!Take(u'.'))
                return ClxAddressError::Syntax;
        }
    }

private:
    // Entered just after '['. It reads up to three comma-separated indexes up to ']':
    // "Grid[1,2,3,4]" reads three and returns TooManyDimensions at the start of the fourth pass,
    // and "Grid[ 1]" fails as Syntax because Word finds nothing.
    ClxAddressError Indexes()
    {
        for (int dimensions = 1;; ++dimensions) {
            if (dimensions > 3)
                return ClxAddressError::TooManyDimensions;
            const QStringView number = Word();
            if (number.isEmpty())
                return ClxAddressError::Syntax;
            if (!PlainDecimal(number, 2147483647))
                return ClxAddressError::IndexNumber;
            if (Take(u']'))
                return ClxAddressError::None;
            if (!Take(u','))
                return ClxAddressError::Syntax;
        }
    }

    // Advances the cursor over word characters and returns them. When the next character is not
    // one, the cursor stays put and the result is empty.
    QStringView Word()
    {
        const qsizetype start = m_pos;
        while (m_pos < m_name.size() && IsWordChar(m_name[m_pos]))
            ++m_pos;
        return m_name.mid(start, m_pos - start);
    }

    bool Take(char16_t c)
    {
        if (m_pos < m_name.size() && m_name[m_pos] == c) {
            ++m_pos;
            return true;
        }
        return false;
    }

    bool AtEnd() const { return m_pos == m_name.size(); }

    QStringView m_name;
    qsizetype m_pos = 0;
};

}  // namespace

ClxParseResult ClxAddress::Parse(const QString& text)
{
    // Text this long is refused before any scanning.
    if (text.size() >= VX_PLC_ADDRESS_MAX)
        return {std::nullopt, ClxAddressError::TooLong};
    // The first '>' ends the station; a further '>' inside the name later fails as Syntax.
    const qsizetype separator = text.indexOf(u'>');
    if (separator < 0)
        return {std::nullopt, ClxAddressError::Syntax};
    // PlainDecimal refuses an empty station, leading zeros and values above 255, and zero is
    // refused here, so "0>A", "01>A" and ">A" all give StationId.
    const std::optional<qint64> station = PlainDecimal(QStringView(text).left(separator), 255);
    if (!station || *station == 0)
        return {std::nullopt, ClxAddressError::StationId};

    const QStringView name = QStringView(text).mid(separator + 1);
    ClxAddress address;
    if (const ClxAddressError error = NameScanner(name).Scan(address.m_programScope, address.m_hasBit);
        error != ClxAddressError::None)
        return {std::nullopt, error};
    address.m_stationId = std::uint8_t(*station);
    // The prefix has the same length in any letter case, so cutting it off by size and prepending
    // kProgramPrefix replaces only the user's spelling of "Program:".
    address.m_name = address.m_programScope ? kProgramPrefix + name.mid(kProgramPrefix.size()).toString() : name.toString();
    // This runs after m_name is set because SymbolCount reads the address's ScopedName.
    if (ClxMapData::SymbolCount(address) > ClxMapData::kMaxSymbols)
        return {std::nullopt, ClxAddressError::TooLong};
    return {address, ClxAddressError::None};
}

QString ClxAddress::ScopedName() const
{
    return m_programScope ? m_name.mid(kProgramPrefix.size()) : m_name;
}

QString ClxAddress::Text() const
{
    return QString::number(m_stationId) + u'>' + m_name;
}

}  // namespace clx
