/*
 * Turns file bytes into text and the text into CSV records. DecodeTextFile picks the encoding from
 * a byte order mark, then from the pattern of zero bytes, then tries UTF-8 and falls back to
 * Latin-1. CCsvRecordReader walks the decoded text one character at a time and keeps its position
 * and line count between calls, so each Next continues where the last one stopped.
 */
#include "platform/csvrecordreader.h"

#include <QStringDecoder>
#include <optional>

namespace {

// Without a byte order mark, text whose every other byte is 0 is UTF-16; the
// side the zeros are on tells the byte order.
std::optional<QStringDecoder::Encoding> LooksLikeUtf16(const QByteArray& bytes)
{
    // Only the first 256 byte pairs are sampled; fewer than two pairs are too few to judge.
    const qsizetype pairs = std::min<qsizetype>(bytes.size() / 2, 256);
    if (pairs < 2)
        return std::nullopt;
    int evenZeros = 0;
    int oddZeros = 0;
    for (qsizetype i = 0; i < pairs; ++i) {
        evenZeros += bytes[2 * i] == '\0';
        oddZeros += bytes[2 * i + 1] == '\0';
    }
    // At least nine in ten odd bytes must be zero, with no zero even byte. For example, "AB" as 41
    // 00 42 00 gives two odd zeros in two pairs and reads as little-endian.
    if (oddZeros * 10 >= pairs * 9 && evenZeros == 0)
        return QStringDecoder::Utf16LE;
    if (evenZeros * 10 >= pairs * 9 && oddZeros == 0)
        return QStringDecoder::Utf16BE;
    return std::nullopt;
}

QString DecodeWith(QStringDecoder::Encoding encoding, QByteArrayView bytes)
{
    QStringDecoder decoder(encoding, QStringDecoder::Flag::Stateless);
    return decoder.decode(bytes);
}

}  // namespace

QString DecodeTextFile(const QByteArray& bytes)
{
    const QByteArrayView view(bytes);
    if (view.startsWith("\xEF\xBB\xBF"))
        return DecodeWith(QStringDecoder::Utf8, view.sliced(3));
    if (view.startsWith("\xFF\xFE"))
        return DecodeWith(QStringDecoder::Utf16LE, view.sliced(2));
    if (view.startsWith("\xFE\xFF"))
        return DecodeWith(QStringDecoder::Utf16BE, view.sliced(2));
    if (const auto utf16 = LooksLikeUtf16(bytes))
        return DecodeWith(*utf16, view);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(view);
    // Any invalid sequence makes the whole file Latin-1, never a mix of the two.
    if (utf8.hasError())
        return QString::fromLatin1(bytes);
    return text;
}

CCsvRecordReader::CCsvRecordReader(QString text, Options options) : m_text(std::move(text)), m_options(options) {}

bool CCsvRecordReader::Next(QStringList& fields)
{
    fields.clear();
    const qsizetype size = m_text.size();
    if (m_pos >= size)
        return false;
    // Kept because line breaks inside quotes advance m_line before the record ends.
    m_recordLine = m_line;
    const QChar* const data = m_text.constData();
    const QChar separator = m_options.separator;
    QString field;
    bool quoted = false;  // inside a quoted part of the field
    while (m_pos < size) {
        const QChar c = data[m_pos];
        if (quoted) {
            if (c == u'"') {
                if (m_pos + 1 < size && data[m_pos + 1] == u'"') {
                    field.append(u'"');
                    m_pos += 2;
                } else {
                    quoted = false;
                    ++m_pos;
                }
                continue;
            }
            if (c == u'$' && m_options.dollarEscapes && m_pos + 1 < size) {
                field.append(c);
                field.append(data[m_pos + 1]);
                m_pos += 2;
                continue;
            }
            // A line break inside quotes stays in the field; CR LF counts as one line because only
            // its LF is counted.
            if (c == u'\n')
                ++m_line;
            else if (c == u'\r' && !(m_pos + 1 < size && data[m_pos + 1] == u'\n'))
                ++m_line;
            field.append(c);
            ++m_pos;
            continue;
        }
        if (c == u'"' && field.isEmpty()) {
            quoted = true;
            ++m_pos;
            continue;
        }
        if (c == separator) {
            fields.append(field);
            field.clear();
            ++m_pos;
            continue;
        }
        if (c == u'\r' || c == u'\n') {
            ++m_pos;
            // CR LF is consumed as one break. A line break at the end of the text ends the last
            // record, so the next call returns false rather than giving an empty record.
            if (c == u'\r' && m_pos < size && data[m_pos] == u'\n')
                ++m_pos;
            ++m_line;
            fields.append(field);
            return true;
        }
        field.append(c);
        ++m_pos;
    }
    // Text that ends without a line break, or inside quotes, still yields its last record.
    fields.append(field);
    return true;
}

QString QuoteCsvField(const QString& text)
{
    // Example: a"b becomes "a""b".
    if (text.isEmpty())
        return {};
    QString quoted = text;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

bool IsBlankRecord(const QStringList& fields)
{
    // An empty list also counts as blank.
    for (const QString& field : fields)
        if (!field.trimmed().isEmpty())
            return false;
    return true;
}
