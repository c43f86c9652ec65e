#include "platform/odsreader.h"

#include "platform/xmlchunkreader.h"
#include "platform/zipentrystream.h"

namespace {

// Sheets end in rows and cells "repeated" up to the format's limits; only
// repeats that carry text are spelled out, and those within these bounds.
constexpr int kMaxColumns = 16384;
constexpr int kMaxRepeatedRows = 1048576;

int RepeatCount(const QXmlStreamAttributes& attributes, QLatin1StringView name, int limit)
{
    bool ok = false;
    const int count = attributes.value(name).toInt(&ok);
    return ok && count > 0 ? std::min(count, limit) : 1;
}

// The text of a <text:p> paragraph, with its coded spaces, tabs and breaks.
QString ParagraphText(CXmlChunkReader& xml)
{
    QString text;
    for (int depth = 1; depth > 0;) {
        switch (xml.Next()) {
        case QXmlStreamReader::StartElement: {
            ++depth;
            const QStringView name = xml.Xml().name();
            if (name == QLatin1String("s"))
                text += QString(RepeatCount(xml.Xml().attributes(), QLatin1String("text:c"), 1024), QLatin1Char(' '));
            else if (name == QLatin1String("tab"))
                text += QLatin1Char('\t');
            else if (name == QLatin1String("line-break"))
                text += QLatin1Char('\n');
            else if (name == QLatin1String("annotation"))
                xml.ElementText(), --depth;  // a comment is not the cell's text
            break;
        }
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        case QXmlStreamReader::Characters:
            text += xml.Xml().text();
            break;
        case QXmlStreamReader::Invalid:
            return text;
        default:
            break;
        }
    }
    return text;
}

// A cell's shown text: its value for numbers and truth values (as typed, not
// as formatted), its paragraphs for everything else.
QString CellText(CXmlChunkReader& xml, const QXmlStreamAttributes& attributes)
{
    const QStringView type = attributes.value(QLatin1String("office:value-type"));
    QString paragraphs;
    for (int depth = 1; depth > 0;) {
        switch (xml.Next()) {
        case QXmlStreamReader::StartElement:
            if (xml.Xml().name() == QLatin1String("annotation")) {
                xml.ElementText();  // a comment is not the cell's text
            } else if (xml.Xml().name() == QLatin1String("p")) {
                if (!paragraphs.isEmpty())
                    paragraphs += QLatin1Char('\n');
                paragraphs += ParagraphText(xml);
            } else {
                ++depth;
            }
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        case QXmlStreamReader::Invalid:
            depth = 0;
            break;
        default:
            break;
        }
    }
    if (type == QLatin1String("float") || type == QLatin1String("percentage") || type == QLatin1String("currency")) {
        bool ok = false;
        const double value = attributes.value(QLatin1String("office:value")).toDouble(&ok);
        if (ok)
            return QString::number(value, 'g', 15);
    } else if (type == QLatin1String("boolean")) {
        return attributes.value(QLatin1String("office:boolean-value")) == QLatin1String("true") ? QStringLiteral("TRUE")
                                                                                                 : QStringLiteral("FALSE");
    }
    return paragraphs;
}

}  // namespace

SpreadsheetReadStatus COdsReader::ReadFirstSheet(const SpreadsheetRowSink& sink)
{
    CXmlChunkReader xml(m_archive);
    if (!xml.Open(QStringLiteral("content.xml")))
        return SpreadsheetReadStatus::Damaged;
    bool inTable = false;
    int rowNumber = 0;
    int rowRepeats = 1;
    int column = 0;
    QStringList cells;
    for (QXmlStreamReader::TokenType token = xml.Next(); token != QXmlStreamReader::Invalid; token = xml.Next()) {
        if (token == QXmlStreamReader::EndDocument)
            return SpreadsheetReadStatus::Read;
        const QStringView name = xml.Xml().name();
        if (token == QXmlStreamReader::StartElement) {
            const QXmlStreamAttributes attributes = xml.Xml().attributes();
            if (name == QLatin1String("table")) {
                inTable = true;
            } else if (inTable && name == QLatin1String("table-row")) {
                rowRepeats = RepeatCount(attributes, QLatin1String("table:number-rows-repeated"), kMaxRepeatedRows);
                cells.clear();
                column = 0;
            } else if (inTable && (name == QLatin1String("table-cell") || name == QLatin1String("covered-table-cell"))) {
                const int repeats = RepeatCount(attributes, QLatin1String("table:number-columns-repeated"), kMaxColumns);
                const QString text = CellText(xml, attributes);
                if (!text.isEmpty()) {
                    if (column + repeats > kMaxColumns)
                        return SpreadsheetReadStatus::Damaged;
                    while (cells.size() < column)
                        cells.append(QString());
                    for (int i = 0; i < repeats; ++i)
                        cells.append(text);
                }
                column = std::min(column + repeats, kMaxColumns);
            }
        } else if (token == QXmlStreamReader::EndElement) {
            if (name == QLatin1String("table")) {
                return SpreadsheetReadStatus::Read;  // the first table only
            } else if (inTable && name == QLatin1String("table-row")) {
                for (int i = 0; i < rowRepeats; ++i) {
                    ++rowNumber;
                    if (!cells.isEmpty() && !sink(rowNumber, cells))
                        return SpreadsheetReadStatus::Read;
                    if (cells.isEmpty()) {
                        rowNumber += rowRepeats - 1 - i;
                        break;
                    }
                }
            }
        }
    }
    return xml.Failed() ? SpreadsheetReadStatus::Damaged : SpreadsheetReadStatus::Read;
}
