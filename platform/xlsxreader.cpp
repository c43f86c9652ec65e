/*
 * Reads the first sheet of a workbook in three steps that must run in order. FindParts reads the
 * workbook and its relationships to find the sheet's part and the shared strings part.
 * ReadSharedStrings loads every shared string into m_sharedStrings. ReadSheet then streams the
 * sheet, where a cell of type "s" holds an index into that vector. Cells are gathered per row,
 * with gaps padded, and each row that has text goes to the sink. Unreadable or inconsistent parts
 * end as Damaged.
 */
#include "platform/xlsxreader.h"

#include <QHash>

#include "platform/xmlchunkreader.h"
#include "platform/zipentrystream.h"

namespace {

// The widest sheet the format allows; a reference beyond it is damage.
constexpr int kMaxColumns = 16384;
// Workbook and relationship parts are small; a huge one is not a workbook.
constexpr qint64 kMaxIndexPartSize = 16 * 1024 * 1024;

// The relationship's Type is matched only on this ending, so the namespace in front of it does not
// matter.
constexpr QLatin1StringView kSharedStringsType("/sharedStrings");

// Relationship targets are relative to the part's folder, or absolute from
// the archive's root.
QString ResolveTarget(const QString& target)
{
    // Archive entry names have no leading slash, so an absolute target loses it.
    if (target.startsWith(QLatin1Char('/')))
        return target.mid(1);
    QString resolved = QStringLiteral("xl/") + target;
    // "../" steps are rare, but some writers use them.
    while (resolved.contains(QLatin1String("/../"))) {
        const qsizetype up = resolved.indexOf(QLatin1String("/../"));
        const qsizetype parent = resolved.lastIndexOf(QLatin1Char('/'), up - 1);
        resolved.remove(parent + 1, up + 4 - (parent + 1));
    }
    return resolved;
}

QString NumberText(const QString& raw)
{
    bool ok = false;
    // Text that does not parse as a number is returned unchanged.
    const double value = raw.toDouble(&ok);
    // 15 digits round away the binary noise of values such as 0.1 + 0.2.
    return ok ? QString::number(value, 'g', 15) : raw;
}

}  // namespace

int XlsxColumnOfReference(QStringView reference)
{
    int column = 0;
    qsizetype i = 0;
    for (; i < reference.size(); ++i) {
        const QChar c = reference[i].toUpper();
        if (c < QLatin1Char('A') || c > QLatin1Char('Z'))
            break;
        // "AB12" gives A as 1, then B as 1*26+2 = 28, stops at '1' and returns 27. Lowercase
        // letters count the same. A reference without letters returns -1. The check inside the
        // loop stops a long run of letters before the number can overflow.
        column = column * 26 + (c.unicode() - 'A' + 1);
        if (column > kMaxColumns)
            return -1;
    }
    return column - 1;
}

SpreadsheetReadStatus CXlsxReader::ReadFirstSheet(const SpreadsheetRowSink& sink)
{
    Parts parts;
    if (!FindParts(&parts))
        return SpreadsheetReadStatus::Damaged;
    // A workbook with only inline strings may have no shared strings part, so a missing part is
    // skipped. A part that is present but broken makes the result Damaged.
    if (!parts.sharedStrings.isEmpty() && m_archive.HasEntry(parts.sharedStrings)
        && !ReadSharedStrings(parts.sharedStrings))
        return SpreadsheetReadStatus::Damaged;
    return ReadSheet(parts.sheet, sink);
}

bool CXlsxReader::FindParts(Parts* parts)
{
    QByteArray bytes;
    if (!m_archive.ReadEntry(QStringLiteral("xl/workbook.xml"), kMaxIndexPartSize, &bytes))
        return false;
    QString firstSheetId;
    // The scan stops at the first sheet element that carries an id attribute. The attribute is
    // matched by its local name, so its prefix is ignored.
    for (QXmlStreamReader xml(bytes); !xml.atEnd() && firstSheetId.isEmpty();) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("sheet")) {
            for (const QXmlStreamAttribute& attribute : xml.attributes()) {
                if (attribute.name() == QLatin1String("id"))
                    firstSheetId = attribute.value().toString();
            }
        }
    }
    QHash<QString, QString> targets;
    // If the relationships cannot be read, targets stays empty and the fallback sheet path below
    // is used.
    if (m_archive.ReadEntry(QStringLiteral("xl/_rels/workbook.xml.rels"), kMaxIndexPartSize, &bytes)) {
        for (QXmlStreamReader xml(bytes); !xml.atEnd();) {
            if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != QLatin1String("Relationship"))
                continue;
            const QXmlStreamAttributes attributes = xml.attributes();
            const QString target = ResolveTarget(attributes.value(QLatin1String("Target")).toString());
            if (attributes.value(QLatin1String("Type")).endsWith(kSharedStringsType))
                parts->sharedStrings = target;
            targets.insert(attributes.value(QLatin1String("Id")).toString(), target);
        }
    }
    // An empty or unknown id falls back to the usual first sheet path.
    parts->sheet = targets.value(firstSheetId, QStringLiteral("xl/worksheets/sheet1.xml"));
    if (parts->sharedStrings.isEmpty())
        parts->sharedStrings = QStringLiteral("xl/sharedStrings.xml");
    return m_archive.HasEntry(parts->sheet);
}

bool CXlsxReader::ReadSharedStrings(const QString& entry)
{
    CXmlChunkReader xml(m_archive);
    if (!xml.Open(entry))
        return false;
    for (QXmlStreamReader::TokenType token = xml.Next(); token != QXmlStreamReader::Invalid; token = xml.Next()) {
        if (token == QXmlStreamReader::EndDocument)
            return true;
        if (token == QXmlStreamReader::StartElement && xml.Xml().name() == QLatin1String("si"))
            m_sharedStrings.push_back(StringItemText(xml));
    }
    return !xml.Failed();
}

// Reads the text of an <si> or <is> string item: its <t> pieces, leaving out
// the phonetic guide runs that Japanese workbooks add.
QString CXlsxReader::StringItemText(CXmlChunkReader& xml)
{
    QString text;
    // depth starts at 1 for the enclosing element, and the loop ends at that element's end tag.
    // ElementText consumes the whole <t>, so depth drops straight back. For
    // <si><t>a</t><rPh><t>b</t></rPh></si>, skipDepth is 2 while inside rPh, and the result is
    // "a".
    for (int depth = 1, skipDepth = 0; depth > 0;) {
        switch (xml.Next()) {
        case QXmlStreamReader::StartElement:
            ++depth;
            if (skipDepth == 0 && xml.Xml().name() == QLatin1String("rPh"))
                skipDepth = depth;
            else if (skipDepth == 0 && xml.Xml().name() == QLatin1String("t"))
                text += xml.ElementText(), --depth;
            break;
        case QXmlStreamReader::EndElement:
            if (depth == skipDepth)
                skipDepth = 0;
            --depth;
            break;
        case QXmlStreamReader::Invalid:
            return text;
        default:
            break;
        }
    }
    return text;
}

SpreadsheetReadStatus CXlsxReader::ReadSheet(const QString& entry, const SpreadsheetRowSink& sink)
{
    CXmlChunkReader xml(m_archive);
    if (!xml.Open(entry))
        return SpreadsheetReadStatus::Damaged;
    QStringList cells;
    int rowNumber = 0;
    int nextColumn = 0;
    QString cellType;
    int cellColumn = 0;
    for (QXmlStreamReader::TokenType token = xml.Next(); token != QXmlStreamReader::Invalid; token = xml.Next()) {
        if (token == QXmlStreamReader::EndDocument)
            return SpreadsheetReadStatus::Read;
        const QStringView name = xml.Xml().name();
        if (token == QXmlStreamReader::StartElement) {
            const QXmlStreamAttributes attributes = xml.Xml().attributes();
            if (name == QLatin1String("row")) {
                bool numbered = false;
                const int number = attributes.value(QLatin1String("r")).toInt(&numbered);
                // The r attribute is used only when it moves forward. Otherwise the row counts on:
                // r="3" followed by a row without r gives 4.
                rowNumber = numbered && number > rowNumber ? number : rowNumber + 1;
                cells.clear();
                nextColumn = 0;
            } else if (name == QLatin1String("c")) {
                const QStringView reference = attributes.value(QLatin1String("r"));
                // A cell without a reference takes the column after the previous cell in its row.
                cellColumn = reference.isEmpty() ? nextColumn : XlsxColumnOfReference(reference);
                if (cellColumn < 0)
                    return SpreadsheetReadStatus::Damaged;
                nextColumn = cellColumn + 1;
                cellType = attributes.value(QLatin1String("t")).toString();
            } else if (name == QLatin1String("v") || name == QLatin1String("is")) {
                QString text = name == QLatin1String("is") ? StringItemText(xml) : xml.ElementText();
                if (name == QLatin1String("v")) {
                    if (cellType == QLatin1String("s")) {
                        bool ok = false;
                        const qulonglong index = text.toULongLong(&ok);
                        // An index that is not a number, or lies past the loaded strings, means
                        // the sheet and its strings do not agree.
                        if (!ok || index >= m_sharedStrings.size())
                            return SpreadsheetReadStatus::Damaged;
                        text = m_sharedStrings[index];
                    } else if (cellType == QLatin1String("b")) {
                        text = text.trimmed() == QLatin1String("1") ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
                    } else if (cellType.isEmpty() || cellType == QLatin1String("n")) {
                        text = NumberText(text);
                    }
                }
                // Empty text never lengthens the row, which cuts off trailing empty cells. Text in
                // A and C gives ["x", "", "z"].
                if (!text.isEmpty()) {
                    while (cells.size() <= cellColumn)
                        cells.append(QString());
                    cells[cellColumn] = text;
                }
            }
        } else if (token == QXmlStreamReader::EndElement && name == QLatin1String("row")) {
            // Rows without text are not passed on. A sink that returns false still ends with Read.
            if (!cells.isEmpty() && !sink(rowNumber, cells))
                return SpreadsheetReadStatus::Read;
        }
    }
    // The tokens ran out before the end of the document. This is Damaged only when the reader
    // reports a failure.
    return xml.Failed() ? SpreadsheetReadStatus::Damaged : SpreadsheetReadStatus::Read;
}
