/*
 * Scans XML bytes that a callback hands over in pieces and returns one token per call. Next()
 * either decodes a run of text up to the next '<' with DecodeXmlText or passes a tag to ScanTag.
 * ScanTag skips processing instructions and comments, returns CDATA as text, checks each end tag
 * against the stack of open names and pushes each start tag's name. Fill and Find keep one buffer
 * whose consumed prefix is dropped only when more bytes are needed. A self-closing tag yields its
 * StartElement at once and sets a flag so that the following Next() yields its EndElement. After
 * any failure every later Next() returns Error.
 */
#include "platform/xmlbytescanner.h"

namespace {

// Bounds that no sheet comes near; beyond them the input is not a sheet.
constexpr qsizetype kMaxConstruct = 64 * 1024 * 1024;
// ScanTag fails on a start tag nested deeper than this, so m_open cannot grow without bound.
constexpr std::size_t kMaxDepth = 256;

bool IsSpace(char c)
{
    // Only the four XML whitespace bytes count; any other byte, control bytes included, belongs to
    // a name.
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Drops everything up to the last colon, so "x:row" gives "row" and a name without a colon comes
// back whole.
QByteArrayView LocalName(QByteArrayView name)
{
    const qsizetype colon = name.lastIndexOf(':');
    return colon < 0 ? name : name.sliced(colon + 1);
}

// Encodes one code point as one to four UTF-8 bytes chosen by its range; 0xE9 is below 0x800, so
// it gives 0xC3 0xA9. The caller has already rejected surrogates and values above 0x10FFFF.
void AppendUtf8(char32_t code, QByteArray* out)
{
    if (code < 0x80) {
        out->append(char(code));
    } else if (code < 0x800) {
        out->append(char(0xC0 | (code >> 6)));
        out->append(char(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out->append(char(0xE0 | (code >> 12)));
        out->append(char(0x80 | ((code >> 6) & 0x3F)));
        out->append(char(0x80 | (code & 0x3F)));
    } else {
        out->append(char(0xF0 | (code >> 18)));
        out->append(char(0x80 | ((code >> 12) & 0x3F)));
        out->append(char(0x80 | ((code >> 6) & 0x3F)));
        out->append(char(0x80 | (code & 0x3F)));
    }
}

}  // namespace

// Copies the runs between ampersands unchanged and replaces each reference. The output is cleared
// first, so on false it holds only a partial decode.
bool DecodeXmlText(QByteArrayView raw, QByteArray* decoded)
{
    decoded->clear();
    // No reference expands to more bytes than it occupies ("&lt;" is four bytes for one,
    // "&#x10000;" nine bytes for four), so this single reservation always suffices.
    decoded->reserve(raw.size());
    for (qsizetype i = 0; i < raw.size();) {
        const qsizetype amp = raw.indexOf('&', i);
        if (amp < 0) {
            decoded->append(raw.sliced(i));
            break;
        }
        decoded->append(raw.sliced(i, amp - i));
        const qsizetype semicolon = raw.indexOf(';', amp);
        // The semicolon must come within 12 bytes of the ampersand; "&#x10FFFF;" has it 9 bytes
        // on. A bare '&' or an over-long reference fails instead of being copied.
        if (semicolon < 0 || semicolon - amp > 12)
            return false;
        const QByteArrayView entity = raw.sliced(amp + 1, semicolon - amp - 1);
        if (entity == "lt")
            decoded->append('<');
        else if (entity == "gt")
            decoded->append('>');
        else if (entity == "amp")
            decoded->append('&');
        else if (entity == "quot")
            decoded->append('"');
        else if (entity == "apos")
            decoded->append('\'');
        else if (entity.size() > 1 && entity[0] == '#') {
            // "#x41" or "#X41" is read in base 16 and "#65" in base 10; both give 0x41.
            const bool hex = entity[1] == 'x' || entity[1] == 'X';
            bool ok = false;
            const uint code = entity.sliced(hex ? 2 : 1).toUInt(&ok, hex ? 16 : 10);
            // NUL, surrogates and values beyond Unicode fail, as does an empty number such as
            // "&#x;", because toUInt then reports failure.
            if (!ok || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
                return false;
            AppendUtf8(char32_t(code), decoded);
        } else {
            return false;
        }
        i = semicolon + 1;
    }
    return true;
}

CXmlByteScanner::CXmlByteScanner(std::function<QByteArray()> more) : m_more(std::move(more)) {}

// Makes sure at least needed bytes lie from m_pos on, unless the document ends first.
bool CXmlByteScanner::Fill(qsizetype needed)
{
    // Consumed bytes are removed only when more must be read, so the buffer holds just the
    // unconsumed tail plus the new pieces. An empty piece marks the end, and m_more is never
    // called again after it.
    while (m_buffer.size() - m_pos < needed && !m_exhausted) {
        if (m_pos > 0) {
            m_buffer.remove(0, m_pos);
            m_pos = 0;
        }
        const QByteArray piece = m_more();
        if (piece.isEmpty())
            m_exhausted = true;
        else
            m_buffer.append(piece);
    }
    // False when the document ended with fewer bytes left; each caller decides whether that is an
    // error.
    return m_buffer.size() - m_pos >= needed;
}

// The position of what from the offset from (relative to m_pos) on, reading
// more as needed; -1 when the document ends first or the construct is absurdly long.
qsizetype CXmlByteScanner::Find(QByteArrayView what, qsizetype from)
{
    for (;;) {
        // The search covers only the unconsumed part, so the offsets it returns are relative to
        // m_pos.
        const qsizetype found = QByteArrayView(m_buffer).sliced(m_pos).indexOf(what, from);
        if (found >= 0)
            return found;
        const qsizetype have = m_buffer.size() - m_pos;
        // Gives up when the document has ended or when more than kMaxConstruct unconsumed bytes
        // are held without a match.
        if (m_exhausted || have > kMaxConstruct)
            return -1;
        // Resumes just before the old end so that a delimiter split across pieces is still found.
        // With 10 bytes held and "-->" sought, the search resumes at offset 8.
        from = std::max<qsizetype>(0, have - what.size() + 1);
        // Asks for one byte more than is held. Fill may move m_pos to 0, but from is relative to
        // m_pos and stays valid.
        Fill(have + 1);
    }
}

CXmlByteScanner::Token CXmlByteScanner::Fail()
{
    // The failure sticks, because Next() checks m_failed before anything else.
    m_failed = true;
    return Token::Error;
}

CXmlByteScanner::Token CXmlByteScanner::Next()
{
    if (m_failed)
        return Token::Error;
    // Second half of a self-closing tag. The name moves into m_closedName because popping m_open
    // would destroy the bytes that m_name must point at.
    if (m_pendingEnd) {
        m_pendingEnd = false;
        m_closedName = std::move(m_open.back());
        m_open.pop_back();
        m_name = LocalName(QByteArrayView(m_closedName.data(), qsizetype(m_closedName.size())));
        return Token::EndElement;
    }
    // The end of the document is clean only when no element is still open.
    if (!Fill(1))
        return m_open.empty() ? Token::End : Fail();
    if (m_buffer[m_pos] != '<') {
        // Text runs to the next '<'. Without one, trailing text is accepted only when the document
        // has ended; if Find gave up on length instead, scanning fails.
        const qsizetype end = Find("<", 0);
        const qsizetype length = end < 0 ? m_buffer.size() - m_pos : end;
        if (end < 0 && !m_exhausted)
            return Fail();
        // Replaces the previous token's text in m_text.
        const bool decoded = DecodeXmlText(QByteArrayView(m_buffer).sliced(m_pos, length), &m_text);
        m_pos += length;
        return decoded ? Token::Text : Fail();
    }
    return ScanTag();
}

CXmlByteScanner::Token CXmlByteScanner::ScanTag()
{
    // A '<' must be followed by at least one more byte.
    if (!Fill(2))
        return Fail();
    const char second = m_buffer[m_pos + 1];
    // "<?" opens an XML declaration or processing instruction, and "<!--" a comment. Both are
    // skipped by searching for their close from offset 2, and Next() returns the token after them.
    if (second == '?' || (second == '!' && Fill(4) && m_buffer.sliced(m_pos, 4) == "<!--")) {
        const QByteArrayView close = second == '?' ? QByteArrayView("?>") : QByteArrayView("-->");
        const qsizetype end = Find(close, 2);
        if (end < 0)
            return Fail();
        m_pos += end + close.size();
        return Next();
    }
    if (second == '!') {
        // Only character data; a document type could declare entities of its own.
        if (!Fill(9) || m_buffer.sliced(m_pos, 9) != "<![CDATA[")
            return Fail();
        const qsizetype end = Find("]]>", 9);
        if (end < 0)
            return Fail();
        // CDATA content is copied as it stands, without entity decoding, so "<![CDATA[a&b]]>"
        // gives "a&b".
        m_text = m_buffer.sliced(m_pos + 9, end - 9);
        m_pos += end + 3;
        return Token::Text;
    }
    // The tag's end: the first '>' outside quoted attribute values.
    qsizetype end = -1;
    // A '>' inside a quoted attribute value does not end the tag. In <c a="x>y"> the first
    // candidate lies inside quotes, so the search resumes after it. The quote scan restarts at
    // offset 1 each time so that the quote state is exact.
    for (qsizetype from = 1; end < 0;) {
        const qsizetype candidate = Find(">", from);
        if (candidate < 0)
            return Fail();
        char quote = 0;
        for (qsizetype i = 1; i < candidate; ++i) {
            const char c = m_buffer[m_pos + i];
            if (quote != 0) {
                if (c == quote)
                    quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '<') {
                return Fail();
            }
        }
        if (quote == 0)
            end = candidate;
        else
            from = candidate + 1;
    }
    // The bytes between '<' and the closing '>'.
    const QByteArrayView tag = QByteArrayView(m_buffer).sliced(m_pos + 1, end - 1);
    // m_pos moves past the tag before the token is returned. The views taken below point into
    // m_buffer, which is not changed until the next Fill.
    m_pos += end + 1;
    // The end tag's name is trimmed, so "</row >" matches. It must equal the innermost open name
    // exactly, prefix included.
    if (!tag.isEmpty() && tag[0] == '/') {
        const QByteArrayView name = tag.sliced(1).trimmed();
        if (m_open.empty() || QByteArrayView(m_open.back().data(), qsizetype(m_open.back().size())) != name)
            return Fail();
        // name is a view into m_buffer, not into the string being popped, so m_name stays valid.
        m_name = LocalName(name);
        m_open.pop_back();
        return Token::EndElement;
    }
    // A tag such as "c/" loses its '/' before the name is read.
    const bool selfClosing = !tag.isEmpty() && tag.back() == '/';
    const QByteArrayView inside = selfClosing ? tag.chopped(1) : tag;
    qsizetype nameEnd = 0;
    // The name ends at the first whitespace, so for <c r="A1"> the name is "c" and the attributes
    // are ` r="A1"`.
    while (nameEnd < inside.size() && !IsSpace(inside[nameEnd]))
        ++nameEnd;
    // An empty name, as in "< c>", fails.
    if (nameEnd == 0 || m_open.size() >= kMaxDepth)
        return Fail();
    // m_open keeps its own copy of the full name, prefix included, for comparison with the end
    // tag.
    m_open.emplace_back(inside.data(), std::size_t(nameEnd));
    // The view points into the copy in m_open, which survives later shifts of m_buffer.
    m_name = LocalName(QByteArrayView(m_open.back().data(), nameEnd));
    m_attributes = inside.sliced(nameEnd);
    m_pendingEnd = selfClosing;
    return Token::StartElement;
}

// Returns empty both when the attribute is absent and when its value fails to decode.
QString CXmlByteScanner::Attribute(QByteArrayView localName) const
{
    QByteArray decoded;
    if (!DecodeXmlText(RawAttribute(localName), &decoded))
        return {};
    return QString::fromUtf8(decoded);
}

// Walks the name="value" pairs from left to right, matching on the local name so that "r:id"
// matches "id"; the first match wins. Any malformed pair ends the search with an empty result.
QByteArrayView CXmlByteScanner::RawAttribute(QByteArrayView localName) const
{
    const QByteArrayView all = m_attributes;
    for (qsizetype i = 0; i < all.size();) {
        while (i < all.size() && IsSpace(all[i]))
            ++i;
        const qsizetype equals = all.indexOf('=', i);
        if (equals < 0)
            return {};
        const QByteArrayView name = all.sliced(i, equals - i).trimmed();
        qsizetype open = equals + 1;
        while (open < all.size() && IsSpace(all[open]))
            ++open;
        if (open >= all.size() || (all[open] != '"' && all[open] != '\''))
            return {};
        // Only the opening quote's own character closes the value, so a='x"y' yields x"y.
        const qsizetype close = all.indexOf(all[open], open + 1);
        if (close < 0)
            return {};
        if (LocalName(name) == localName)
            return all.sliced(open + 1, close - open - 1);
        i = close + 1;
    }
    return {};
}

QString CXmlByteScanner::Text() const
{
    return QString::fromUtf8(m_text);
}

// Call right after a StartElement. depth counts nested elements, so the text of children joins in
// document order: <is><r><t>a</t></r><t>b</t></is> gives "ab". On End or Error the result stays
// empty.
bool CXmlByteScanner::ReadElementText(QString* text)
{
    text->clear();
    QByteArray bytes;
    for (int depth = 1; depth > 0;) {
        switch (Next()) {
        case Token::StartElement:
            ++depth;
            break;
        case Token::EndElement:
            --depth;
            break;
        case Token::Text:
            bytes.append(m_text);
            break;
        case Token::End:
        case Token::Error:
            return false;
        }
    }
    *text = QString::fromUtf8(bytes);
    return true;
}
