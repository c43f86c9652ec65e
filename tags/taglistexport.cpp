/*
 * Writes the tag database as rows, one per tag in database order, after a header row.
 * ExportTagList picks CSV or workbook by the file suffix. Both writers take each row from
 * TagListCells, which turns type codes into names, rebuilds expression text from operand words and
 * writes the write tag as [[NAME]]. ExportProgress moves an optional progress bar as rows are
 * written.
 */
#include "tags/taglistexport.h"

#include <QFileInfo>
#include <QSaveFile>

#include "base/showmessage.h"
#include "platform/csvrecordreader.h"
#include "platform/textprogressctrl.h"
#include "platform/xlsxworkbookwriter.h"
#include "tags/expressioncompiler.h"
#include "tags/expressiontokenizer.h"
#include "tags/tagdatabase.h"

namespace {

// The bar moves in steps of this many tags, so that a long list is not slowed by its own progress.
constexpr int kProgressStride = 256;

// Holds a bar that may be null. With a null bar the constructor and Done do nothing.
class ExportProgress {
public:
    ExportProgress(CTextProgressCtrl* bar, int total) : m_bar(bar), m_total(total)
    {
        if (m_bar == nullptr)
            return;
        m_bar->SetRange(0, 100);
        m_bar->SetPos(0);
        m_bar->SetShowText(true);
        m_bar->SetWindowText(QStringLiteral("Exporting"));
    }

    void Done(int count)
    {
        // Redraws only on every 256th tag and on the last one. With 600 tags it draws at 256, 512
        // and 600.
        if (m_bar == nullptr || (count % kProgressStride != 0 && count != m_total))
            return;
        // A total of 0 shows 100 percent. The product count*100 is taken in 64 bits so that it
        // cannot overflow int.
        const int percent = m_total > 0 ? int(qint64(count) * 100 / m_total) : 100;
        m_bar->SetPos(percent);
        m_bar->SetWindowText(QStringLiteral("%1/%2").arg(count).arg(m_total) + u' ' +
                             CTextProgressCtrl::PercentText(percent));
        CTextProgressCtrl::LetCallerEventsRun();
    }

private:
    CTextProgressCtrl* m_bar;
    int m_total;
};

// The column number is cast to TagListColumn, so the enum's order decides which positions are
// quoted.
bool IsQuotedColumn(int column)
{
    switch (TagListColumn(column)) {
    case TagListColumn::Name:
    case TagListColumn::AddressOrExpression:
    case TagListColumn::InitialValue:
    case TagListColumn::WriteTag:
        return true;
    default:
        return false;
    }
}

bool WriteCsv(const CTagDatabase& database, const QString& path, ExportProgress& progress)
{
    // QSaveFile writes to a temporary file and replaces path only at commit, so an early return
    // leaves an earlier file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QString chunk = TagListHeader().join(u',') + u'\n';
    int count = 0;
    for (const CTagList& tag : database.Tags()) {
        chunk += TagListCsvLine(TagListCells(tag, database));
        progress.Done(++count);
        // Text is flushed once the chunk passes 65536 characters, so a long list is never held
        // whole as one string.
        if (chunk.size() > 1 << 16) {
            if (file.write(chunk.toUtf8()) < 0)
                return false;
            chunk.clear();
        }
    }
    // The last partial chunk is written, and the file counts as written only if commit succeeds
    // too.
    return file.write(chunk.toUtf8()) >= 0 && file.commit();
}

bool WriteWorkbook(const CTagDatabase& database, const QString& path, ExportProgress& progress)
{
    CXlsxWorkbookWriter writer(path);
    // The header row goes on the "Tags" sheet before any tag row.
    if (!writer.Open(QStringLiteral("Tags")) || !writer.AppendRow(TagListHeader()))
        return false;
    int count = 0;
    for (const CTagList& tag : database.Tags()) {
        if (!writer.AppendRow(TagListCells(tag, database)))
            return false;
        progress.Done(++count);
    }
    return writer.Commit();
}

}  // namespace

QString InitialValueText(const CTagList& tag)
{
    // Without hasInitialValue the cell is empty, whatever bytes initialValue holds.
    if (!tag.hasInitialValue)
        return {};
    if (tag.dataType == ASCII_STRING)
        return tag.initialString;
    // A type outside the table, or NOTHING, has no text form, so its cell stays empty.
    if (!IsKnownDataType(tag.dataType) || tag.dataType == NOTHING)
        return {};
    return CValueTypeUtilities(tag.dataType).BytesToText(tag.initialValue);
}

QStringList TagListHeader()
{
    return {QStringLiteral("TAG NAME"),        QStringLiteral("TAG DATATYPE"),  QStringLiteral("ADDRESS/EXP"),
            QStringLiteral("# OF CHARACTERS"), QStringLiteral("INITIAL VALUE"), QStringLiteral("RETENTIVE FLAG"),
            QStringLiteral("PLC /INT/EXP"),    QStringLiteral("WRITE TAG")};
}

QString ExpressionTextOf(const CTagList& tag, const CTagDatabase& database)
{
    // When the operand words cannot be read back into nodes, the stored expression text is written
    // as it is.
    OpratOprandList nodes;
    if (!FromWords(tag.operandWords, nodes))
        return tag.expressionText;
    for (COpratOprand& node : nodes) {
        if (node.tokenCode != TOKEN_TAG)
            continue;
        // Tag operands carry only an index, so the name is looked up at export time. An index with
        // no tag in the database shows as, for example, "UNKNOWN TAG 17".
        const CTagList* operand = database.FindTagByIndex(node.value);
        node.tagName = operand ? operand->name : QStringLiteral("UNKNOWN TAG %1").arg(node.value);
    }
    return RunsText(RenderExpression(nodes));
}

QStringList TagListCells(const CTagList& tag, const CTagDatabase& database)
{
    // Internal tags leave this cell empty. PLC, PLC2 and any other type except expression write
    // their address.
    QString where;
    if (tag.tagType == TAG_TYPE_EXPRESSION)
        where = ExpressionTextOf(tag, database);
    else if (tag.tagType != TAG_TYPE_INTERNAL)
        where = tag.address;
    QString writeTag;
    // Only an expression tag with a write tag set names it. An index that no tag in the database
    // has leaves the cell empty.
    if (tag.tagType == TAG_TYPE_EXPRESSION && !tag.noWriteTag && tag.writeTagIndex != 0) {
        const CTagList* destination = database.FindTagByIndex(tag.writeTagIndex);
        if (destination != nullptr)
            writeTag = QStringLiteral("[[") + destination->name + QStringLiteral("]]");
    }
    // The characters cell is a single space for every type except strings. The retentive cell is
    // empty without an initial value, and YES or NO with one.
    return {tag.name,
            DataTypeKey(tag.dataType),
            where,
            tag.dataType == ASCII_STRING ? QString::number(tag.numberOfCharacters) : QStringLiteral(" "),
            InitialValueText(tag),
            tag.hasInitialValue ? (tag.retentive ? QStringLiteral("YES") : QStringLiteral("NO")) : QString(),
            TagTypeName(tag.tagType),
            writeTag};
}

QString TagListCsvLine(const QStringList& cells)
{
    QString line;
    // There are always eight fields. A shorter cells list gives empty fields through value().
    for (int column = 0; column < kTagListColumnCount; ++column) {
        if (column > 0)
            line += u',';
        const QString cell = cells.value(column);
        line += IsQuotedColumn(column) ? QuoteCsvField(cell) : cell;
    }
    return line + u'\n';
}

bool ExportTagList(const CTagDatabase& database, const QString& path, CTextProgressCtrl* progress)
{
    // Nothing is opened or written for an empty database.
    if (database.IsEmpty()) {
        ShowMessage(IDS_LIST_EMPTY_UNABLE_TO_EXPORT, MessageBoxType::IconInformation, MessageText(IDS_WORD_TAG));
        return false;
    }
    ExportProgress bar(progress, database.Size());
    // Only a suffix of "xlsx", in any case, picks the workbook. Every other name, including one
    // with no suffix, gets CSV.
    const bool workbook = QFileInfo(path).suffix().compare(QLatin1String("xlsx"), Qt::CaseInsensitive) == 0;
    if (workbook ? WriteWorkbook(database, path, bar) : WriteCsv(database, path, bar))
        return true;
    // Every writer failure, whether open, write or commit, shows the same M19 message with the
    // path.
    ShowMessage(IDS_ERR_M19_UNABLE_TO_OPEN_FILE, MessageBoxType::IconError, path);
    return false;
}
