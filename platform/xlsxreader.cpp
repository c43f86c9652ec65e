#include "platform/xlsxreader.h"

#include <QHash>
#include <QXmlStreamReader>

#include "platform/xmlbytescanner.h"
#include "platform/zipentrystream.h"

namespace {

// The widest sheet the format allows; a reference beyond it is damage.
constexpr int kMaxColumns = 16384;
// Workbook and relationship parts are small; a huge one is not a workbook.
constexpr qint64 kMaxIndexPartSize = 16 * 1024 * 1024;

constexpr QLatin1StringView kSharedStringsType("/sharedStrings");

// Relationship targets are relative to the part's folder, or absolute from
// the archive's root.
QString ResolveTarget(const QString& target)
{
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
    const double value = raw.toDouble(&ok);
    // 15 digits round away the binary noise of values such as 0.1 + 0.2.
    return ok ? QString::number(value, 'g', 15) : raw;
}

}  // namespace

namespace {
int CodeAt(QStringView text, qsizetype i)
{
    return text[i].unicode();
}

int CodeAt(QByteArrayView text, qsizetype i)
{
    return static_cast<unsigned char>(text[i]);
}

template <typename View>
int ColumnOfReference(View reference)
{
    int column = 0;
    for (qsizetype i = 0; i < reference.size(); ++i) {
        int c = CodeAt(reference, i);
        if (c >= 'a' && c <= 'z')
            c -= 'a' - 'A';
        if (c < 'A' || c > 'Z')
            break;
        column = column * 26 + (c - 'A' + 1);
        if (column > kMaxColumns)
            return -1;
    }
    return column - 1;
}
}  // namespace

int XlsxColumnOfReference(QStringView reference)
{
    return ColumnOfReference(reference);
}

int XlsxColumnOfReference(QByteArrayView reference)
{
    return ColumnOfReference(reference);
}

SpreadsheetReadStatus CXlsxReader::ReadFirstSheet(const SpreadsheetRowSink& sink)
{
    Parts parts;
    if (!FindParts(&parts))
        return SpreadsheetReadStatus::Damaged;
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
    for (QXmlStreamReader xml(bytes); !xml.atEnd() && firstSheetId.isEmpty();) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("sheet")) {
            for (const QXmlStreamAttribute& attribute : xml.attributes()) {
                if (attribute.name() == QLatin1String("id"))
                    firstSheetId = attribute.value().toString();
            }
        }
    }
    QHash<QString, QString> targets;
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
    parts->sheet = targets.value(firstSheetId, QStringLiteral("xl/worksheets/sheet1.xml"));
    if (parts->sharedStrings.isEmpty())
        parts->sharedStrings = QStringLiteral("xl/sharedStrings.xml");
    return m_archive.HasEntry(parts->sheet);
}

bool CXlsxReader::ReadSharedStrings(const QString& entry)
{
    if (!m_archive.OpenEntry(entry))
        return false;
    CXmlByteScanner xml([this] { return m_archive.ReadChunk(); });
    for (;;) {
        switch (xml.Next()) {
        case CXmlByteScanner::Token::StartElement:
            if (xml.Name() == "si") {
                QString text;
                if (!StringItemText(xml, &text))
                    return false;
                m_sharedStrings.push_back(std::move(text));
            }
            break;
        case CXmlByteScanner::Token::End:
            return !m_archive.Failed();
        case CXmlByteScanner::Token::Error:
            return false;
        default:
            break;
        }
    }
}

// Reads the text of an <si> or <is> string item: its <t> pieces, leaving out
// the phonetic guide runs that Japanese workbooks add.
bool CXlsxReader::StringItemText(CXmlByteScanner& xml, QString* text)
{
    text->clear();
    for (int depth = 1, skipDepth = 0; depth > 0;) {
        switch (xml.Next()) {
        case CXmlByteScanner::Token::StartElement:
            ++depth;
            if (skipDepth == 0 && xml.Name() == "rPh") {
                skipDepth = depth;
            } else if (skipDepth == 0 && xml.Name() == "t") {
                QString piece;
                if (!xml.ReadElementText(&piece))
                    return false;
                text->append(piece);
                --depth;
            }
            break;
        case CXmlByteScanner::Token::EndElement:
            if (depth == skipDepth)
                skipDepth = 0;
            --depth;
            break;
        case CXmlByteScanner::Token::End:
        case CXmlByteScanner::Token::Error:
            return false;
        case CXmlByteScanner::Token::Text:
            break;
        }
    }
    return true;
}

SpreadsheetReadStatus CXlsxReader::ReadSheet(const QString& entry, const SpreadsheetRowSink& sink)
{
    if (!m_archive.OpenEntry(entry))
        return SpreadsheetReadStatus::Damaged;
    CXmlByteScanner xml([this] { return m_archive.ReadChunk(); });
    QStringList cells;
    int rowNumber = 0;
    int nextColumn = 0;
    QByteArray cellType;
    int cellColumn = 0;
    for (;;) {
        const CXmlByteScanner::Token token = xml.Next();
        if (token == CXmlByteScanner::Token::End)
            return m_archive.Failed() ? SpreadsheetReadStatus::Damaged : SpreadsheetReadStatus::Read;
        if (token == CXmlByteScanner::Token::Error)
            return SpreadsheetReadStatus::Damaged;
        const QByteArrayView name = xml.Name();
        if (token == CXmlByteScanner::Token::StartElement) {
            if (name == "row") {
                bool numbered = false;
                const int number = xml.RawAttribute("r").toInt(&numbered);
                rowNumber = numbered && number > rowNumber ? number : rowNumber + 1;
                cells.clear();
                nextColumn = 0;
            } else if (name == "c") {
                const QByteArrayView reference = xml.RawAttribute("r");
                cellColumn = reference.isEmpty() ? nextColumn : XlsxColumnOfReference(reference);
                if (cellColumn < 0)
                    return SpreadsheetReadStatus::Damaged;
                nextColumn = cellColumn + 1;
                cellType = xml.RawAttribute("t").toByteArray();
            } else if (name == "v" || name == "is") {
                const bool inlineString = name == "is";
                QString text;
                if (!(inlineString ? StringItemText(xml, &text) : xml.ReadElementText(&text)))
                    return SpreadsheetReadStatus::Damaged;
                if (!inlineString) {
                    if (cellType == "s") {
                        bool ok = false;
                        const qulonglong index = text.toULongLong(&ok);
                        if (!ok || index >= m_sharedStrings.size())
                            return SpreadsheetReadStatus::Damaged;
                        text = m_sharedStrings[index];
                    } else if (cellType == "b") {
                        text = text.trimmed() == QLatin1String("1") ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
                    } else if (cellType.isEmpty() || cellType == "n") {
                        text = NumberText(text);
                    }
                }
                if (!text.isEmpty()) {
                    while (cells.size() <= cellColumn)
                        cells.append(QString());
                    cells[cellColumn] = text;
                }
            }
        } else if (token == CXmlByteScanner::Token::EndElement && name == "row") {
            if (!cells.isEmpty() && !sink(rowNumber, cells))
                return SpreadsheetReadStatus::Read;
        }
    }
}
