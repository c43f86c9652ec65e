/*
 * Reads the first sheet of an OpenDocument spreadsheet row by row. ReadFirstSheet opens
 * content.xml in the archive, feeds its chunks to an XML scanner and walks the tokens. Each table
 * cell goes through CellText, which reads the cell's paragraphs with ParagraphText and prefers the
 * typed value for numbers and truth values. Cells with text are placed at their column in a row
 * list, and each row holding text is passed to the sink once per repeat, with its 1-based row
 * number. Any malformed element ends the read as damaged.
 */
#include "platform/odsreader.h"

#include <QStringList>
#include <optional>

#include "platform/xmlbytescanner.h"
#include "platform/zipentrystream.h"

namespace {

using Token = CXmlByteScanner::Token;

// Sheets end in rows and cells "repeated" up to the format's limits; only
// repeats that carry text are spelled out, and those within these bounds.
constexpr int kMaxColumns = 16384;
constexpr int kMaxRepeatedRows = 1048576;

// A missing, unparsable, zero or negative count means one, and larger counts are clipped: "5"
// gives 5, and "99999" with limit 16384 gives 16384.
int RepeatCount(const CXmlByteScanner& xml, QByteArrayView name, int limit)
{
    bool ok = false;
    const int count = xml.RawAttribute(name).toInt(&ok);
    return ok && count > 0 ? std::min(count, limit) : 1;
}

// Skips the rest of the element just started; false on an error in it.
bool SkipElement(CXmlByteScanner& xml)
{
    QString ignored;
    // Reading the element's text consumes everything up to its matching end tag.
    return xml.ReadElementText(&ignored);
}

// The text of a <text:p> paragraph, with its coded spaces, tabs and breaks;
// none on an error.
std::optional<QString> ParagraphText(CXmlByteScanner& xml)
{
    QString text;
    // depth counts open elements inside the paragraph. It starts at 1 for the paragraph itself,
    // and the loop stops at the end tag that brings it to 0.
    for (int depth = 1; depth > 0;) {
        switch (xml.Next()) {
        case Token::StartElement:
            if (xml.Name() == "annotation") {
                // SkipElement also consumes the annotation's end tag, so depth is not raised for
                // it.
                if (!SkipElement(xml))  // a comment is not the cell's text
                    return std::nullopt;
                break;
            }
            ++depth;
            // A space element stands for as many spaces as its c attribute says: one when the
            // attribute is absent, at most 1024.
            if (xml.Name() == "s")
                text += QString(RepeatCount(xml, "c", 1024), QLatin1Char(' '));
            else if (xml.Name() == "tab")
                text += QLatin1Char('\t');
            else if (xml.Name() == "line-break")
                text += QLatin1Char('\n');
            break;
        case Token::EndElement:
            --depth;
            break;
        case Token::Text:
            text += xml.Text();
            break;
        case Token::End:
        case Token::Error:
            return std::nullopt;
        }
    }
    return text;
}

// What a cell's start tag says of its value.
struct CellValue {
    QByteArray type;
    QByteArray number;
    QByteArray truth;
};

// A cell's shown text: its value for numbers and truth values (as typed, not
// as formatted), its paragraphs for everything else; none on an error.
std::optional<QString> CellText(CXmlByteScanner& xml, const CellValue& value)
{
    QString paragraphs;
    // The same depth walk as in ParagraphText, starting inside the cell.
    for (int depth = 1; depth > 0;) {
        switch (xml.Next()) {
        case Token::StartElement:
            if (xml.Name() == "annotation") {
                if (!SkipElement(xml))
                    return std::nullopt;
            } else if (xml.Name() == "p") {
                const std::optional<QString> paragraph = ParagraphText(xml);
                // ParagraphText has already consumed the paragraph's end tag, so depth stays as it
                // is.
                if (!paragraph)
                    return std::nullopt;
                // Paragraphs are joined by a newline, with none before the first.
                if (!paragraphs.isEmpty())
                    paragraphs += QLatin1Char('\n');
                paragraphs += *paragraph;
            } else {
                ++depth;
            }
            break;
        case Token::EndElement:
            --depth;
            break;
        case Token::Text:
            break;
        case Token::End:
        case Token::Error:
            return std::nullopt;
        }
    }
    // The paragraphs are read before this point in every case, so the scanner always ends past the
    // cell's end tag.
    if (value.type == "float" || value.type == "percentage" || value.type == "currency") {
        bool ok = false;
        const double number = value.number.toDouble(&ok);
        // Numbers keep 15 significant digits: "0.1" gives "0.1" and "1234567890123456789" gives
        // "1.23456789012346e+18". An unparsable value falls back to the paragraphs.
        if (ok)
            return QString::number(number, 'g', 15);
    } else if (value.type == "boolean") {
        // Any boolean-value other than exactly "true" reads as FALSE.
        return value.truth == "true" ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    }
    return paragraphs;
}

}  // namespace

SpreadsheetReadStatus COdsReader::ReadFirstSheet(const SpreadsheetRowSink& sink)
{
    if (!m_archive.OpenEntry(QStringLiteral("content.xml")))
        return SpreadsheetReadStatus::Damaged;
    // The scanner pulls more of the entry through ReadChunk whenever it needs it.
    CXmlByteScanner xml([this] { return m_archive.ReadChunk(); });
    bool inTable = false;
    int rowNumber = 0;
    int rowRepeats = 1;
    int column = 0;
    QStringList cells;
    for (;;) {
        const Token token = xml.Next();
        if (token == Token::End)
            return m_archive.Failed() ? SpreadsheetReadStatus::Damaged : SpreadsheetReadStatus::Read;
        if (token == Token::Error)
            return SpreadsheetReadStatus::Damaged;
        const QByteArrayView name = xml.Name();
        if (token == Token::StartElement) {
            if (name == "table") {
                inTable = true;
            } else if (inTable && name == "table-row") {
                // Starting a row resets its cells and column; the repeat count is kept for the
                // row's end tag.
                rowRepeats = RepeatCount(xml, "number-rows-repeated", kMaxRepeatedRows);
                cells.clear();
                column = 0;
            } else if (inTable && (name == "table-cell" || name == "covered-table-cell")) {
                // Covered cells, hidden under merged ones, take up columns like any other cell.
                const int repeats = RepeatCount(xml, "number-columns-repeated", kMaxColumns);
                const CellValue value{xml.RawAttribute("value-type").toByteArray(),
                                      xml.RawAttribute("value").toByteArray(),
                                      xml.RawAttribute("boolean-value").toByteArray()};
                const std::optional<QString> text = CellText(xml, value);
                if (!text)
                    return SpreadsheetReadStatus::Damaged;
                if (!text->isEmpty()) {
                    // Only cells with text are checked here; empty repeats are clipped below
                    // instead, so trailing blank columns cannot fail the read.
                    if (column + repeats > kMaxColumns)
                        return SpreadsheetReadStatus::Damaged;
                    // Columns skipped by empty cells become empty strings; e.g. text at column 3
                    // after three empty cells gives ["", "", "", text].
                    while (cells.size() < column)
                        cells.append(QString());
                    for (int i = 0; i < repeats; ++i)
                        cells.append(*text);
                }
                column = std::min(column + repeats, kMaxColumns);
            }
        } else if (token == Token::EndElement) {
            if (name == "table")
                return SpreadsheetReadStatus::Read;  // the first table only
            if (inTable && name == "table-row") {
                // A row with no text advances the row number by its repeats without reaching the
                // sink, so later rows keep their true numbers.
                if (cells.isEmpty()) {
                    rowNumber += rowRepeats;
                    continue;
                }
                for (int i = 0; i < rowRepeats; ++i) {
                    // Each repeat is passed with the same cells; if the sink returns false, the
                    // read stops early and still counts as a success.
                    if (!sink(++rowNumber, cells))
                        return SpreadsheetReadStatus::Read;
                }
            }
        }
    }
}
