#include "messages/kldproexcelutil.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "base/showmessage.h"
#include "messages/bzmsglist.h"
#include "messages/messagetextrows.h"
#include "platform/spreadsheetreader.h"
#include "platform/textprogressctrl.h"
#include "platform/xlsxworkbookwriter.h"

namespace {

// Progress texts of the export and import; %s is the kind word.
constexpr const char* kExportCsvCaption = "Exporting %s(s) to CSV File";
constexpr const char* kWritingCsv = "Writing %s(s) to CSV %d/%d";
constexpr const char* kInitialisingWorkbook = "Initialising Excel Workbook...";
constexpr const char* kInitialisingWorksheet = "Initialising Excel Worksheet...";
constexpr const char* kWritingExcel = "Writing %s(s) to excel %d/%d";
constexpr const char* kReadingCsv = "Reading %s(s) # %lu";
constexpr const char* kReadingExcel = "Reading message %d from excel %s(s)";

// Rows between two updates of the progress text: 65000 rows redrawn one by
// one would cost more than the rows.
constexpr int kProgressRows = 256;
// CSV bytes gathered before they go to the file.
constexpr qsizetype kCsvChunk = 1 << 20;

bool IsEmptyRow(const QStringList& cells)
{
    for (const QString& cell : cells)
        for (const QChar c : cell)
            if (!c.isSpace())
                return false;
    return true;
}

}  // namespace

// Rows on their way into the clipboard: the header is left out, each data
// row becomes a message or an error line.
class CKLDProExcelUtil::CRowImport {
public:
    CRowImport(const CMessageRowCodec& codec, CBZMsgList& clipboard) : m_codec(codec), m_clipboard(clipboard)
    {
        m_clipboard.RemoveAll();
    }

    void Take(const QStringList& cells)
    {
        if (IsEmptyRow(cells))
            return;
        const bool first = m_first;
        m_first = false;
        if (first && CMessageRowCodec::IsHeaderRow(cells))
            return;
        ++m_report.rows;
        CMessageRowCodec::ReadResult result = m_codec.Read(cells);
        if (!result.message) {
            ++m_report.refused;
            m_report.lines.append(
                MessageText(IDS_IMPORT_ERROR_LINE, m_report.refused, result.numberText, result.reason));
            return;
        }
        if (m_clipboard.FindByNumber(result.message->number)) {
            m_clipboard.ReplaceByNumber(*result.message);
            m_report.lines.append(MessageText(IDS_IMPORT_MESSAGE_OVERWRITTEN, result.numberText));
        } else if (!m_clipboard.Add(std::move(*result.message))) {
            ++m_report.refused;
            m_report.lines.append(MessageText(IDS_IMPORT_ERROR_LINE, m_report.refused, result.numberText,
                                              MessageText(IDS_ERR_MSG_02_TOTAL_MESSAGES_LIMIT)));
            return;
        }
        ++m_report.imported;
    }

    const MessageImportReport& Report() const { return m_report; }

private:
    const CMessageRowCodec& m_codec;
    CBZMsgList& m_clipboard;
    MessageImportReport m_report;
    bool m_first = true;
};

CKLDProExcelUtil::CKLDProExcelUtil(const CTagDatabase& tags, const QHash<std::uint32_t, QString>& groupNames,
                                   bool networkAddressing, bool powerUp, CTextProgressCtrl* progress)
    : m_codec(tags, groupNames, networkAddressing, powerUp), m_powerUp(powerUp), m_progress(progress)
{
}

QString CKLDProExcelUtil::KindWord(bool powerUp)
{
    return MessageText(powerUp ? IDS_WORD_POWER_UP_MESSAGE_KIND : IDS_WORD_MESSAGE);
}

void CKLDProExcelUtil::StartProgress(int upper, const QString& text) const
{
    if (m_progress == nullptr)
        return;
    m_progress->SetRange(0, std::max(upper, 1));
    m_progress->SetStep(1);
    m_progress->SetPos(0);
    m_progress->SetShowText(true);
    m_progress->SetWindowText(text);
}

void CKLDProExcelUtil::Progress(int position, const QString& text) const
{
    if (m_progress == nullptr)
        return;
    m_progress->SetPos(position);
    m_progress->SetWindowText(text);
}

bool CKLDProExcelUtil::Export(const CBZMsgList& list, const QString& path)
{
    return IsSpreadsheetFileName(path) ? ExportSpreadsheet(list, path) : ExportCsv(list, path);
}

bool CKLDProExcelUtil::ExportCsv(const CBZMsgList& list, const QString& path)
{
    const QString kind = KindWord(m_powerUp);
    const int count = list.Count();
    StartProgress(count, FormatPrintf(kExportCsvCaption, kind));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        ShowMessage(IDS_UNABLE_TO_OPEN_NAMED_FILE, MessageBoxType::IconError, path);
        return false;
    }
    QByteArray chunk = CsvLine(m_codec.Headers());
    chunk.reserve(kCsvChunk + 4096);
    bool written = true;
    int index = 0;
    for (const CBZMsg& message : list.Messages()) {
        chunk += CsvLine(m_codec.Row(message));
        ++index;
        if (chunk.size() >= kCsvChunk) {
            written = written && file.write(chunk) == chunk.size();
            chunk.clear();
        }
        if (index % kProgressRows == 0 || index == count)
            Progress(index, FormatPrintf(kWritingCsv, kind, index, count));
    }
    written = written && file.write(chunk) == chunk.size();
    if (!written || !file.commit()) {
        file.cancelWriting();
        ShowMessage(IDS_EXPORT_WRITE_FAILED, MessageBoxType::IconError, path);
        return false;
    }
    ShowMessage(IDS_EXPORT_CSV_SUCCESS, MessageBoxType::IconInformation, count, kind, path);
    return true;
}

bool CKLDProExcelUtil::ExportSpreadsheet(const CBZMsgList& list, const QString& path)
{
    const QString kind = KindWord(m_powerUp);
    const int count = list.Count();
    StartProgress(count, QString::fromLatin1(kInitialisingWorkbook));
    CXlsxWorkbookWriter writer(path);
    Progress(0, QString::fromLatin1(kInitialisingWorksheet));
    if (!writer.Open(m_powerUp ? QStringLiteral("Power-Up Messages") : QStringLiteral("Messages"))) {
        ShowMessage(IDS_UNABLE_TO_OPEN_NAMED_FILE, MessageBoxType::IconError, path);
        return false;
    }
    bool written = writer.AppendRow(m_codec.Headers());
    int index = 0;
    for (const CBZMsg& message : list.Messages()) {
        if (!written)
            break;
        written = writer.AppendRow(m_codec.Row(message));
        ++index;
        if (index % kProgressRows == 0 || index == count)
            Progress(index, FormatPrintf(kWritingExcel, kind, index, count));
    }
    if (!written || !writer.Commit()) {
        ShowMessage(IDS_EXPORT_WRITE_FAILED, MessageBoxType::IconError, path);
        return false;
    }
    ShowMessage(IDS_EXPORT_EXCEL_SUCCESS, MessageBoxType::IconInformation, count, kind);
    return true;
}

std::optional<MessageImportReport> CKLDProExcelUtil::Import(const QString& path, CBZMsgList& clipboard)
{
    return IsSpreadsheetFileName(path) ? ImportSpreadsheet(path, clipboard) : ImportCsv(path, clipboard);
}

std::optional<MessageImportReport> CKLDProExcelUtil::ImportCsv(const QString& path, CBZMsgList& clipboard)
{
    clipboard.RemoveAll();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ShowMessage(IDS_UNABLE_TO_OPEN_NAMED_FILE, MessageBoxType::IconError, path);
        return std::nullopt;
    }
    const QString kind = KindWord(m_powerUp);
    const qint64 size = file.size();
    // The bar counts kilobytes: the rows are not known before they are read.
    StartProgress(int(size / 1024), FormatPrintf(kReadingCsv, kind, 0UL));
    CRowImport import(m_codec, clipboard);
    bool utf8 = false;
    bool first = true;
    unsigned long lines = 0;
    while (!file.atEnd()) {
        QByteArray line = file.readLine();
        if (line.isEmpty() && file.error() != QFileDevice::NoError)
            break;
        if (first) {
            first = false;
            utf8 = HasUtf8ByteOrderMark(line);
            if (utf8)
                line.remove(0, 3);
        }
        import.Take(SplitCsvLine(line, utf8));
        if (++lines % kProgressRows == 0)
            Progress(int(file.pos() / 1024), FormatPrintf(kReadingCsv, kind, lines));
    }
    if (file.error() != QFileDevice::NoError) {
        clipboard.RemoveAll();
        ShowMessage(IDS_UNABLE_TO_OPEN_NAMED_FILE, MessageBoxType::IconError, path);
        return std::nullopt;
    }
    Progress(int(size / 1024), FormatPrintf(kReadingCsv, kind, lines));
    return import.Report();
}

std::optional<MessageImportReport> CKLDProExcelUtil::ImportSpreadsheet(const QString& path, CBZMsgList& clipboard)
{
    clipboard.RemoveAll();
    const QString kind = KindWord(m_powerUp);
    StartProgress(100, FormatPrintf(kReadingExcel, 0, kind));
    CRowImport import(m_codec, clipboard);
    int rows = 0;
    const SpreadsheetReadStatus status = ReadSpreadsheetRows(path, [&](int, const QStringList& cells) {
        import.Take(cells);
        if (++rows % kProgressRows == 0) {
            if (m_progress)
                m_progress->StepIt();
            Progress(m_progress ? m_progress->GetPos() : 0, FormatPrintf(kReadingExcel, rows, kind));
        }
        return true;
    });
    switch (status) {
    case SpreadsheetReadStatus::Read:
        break;
    case SpreadsheetReadStatus::CannotOpen:
        clipboard.RemoveAll();
        ShowMessage(IDS_UNABLE_TO_OPEN_NAMED_FILE, MessageBoxType::IconError, path);
        return std::nullopt;
    case SpreadsheetReadStatus::NotSpreadsheet:
    case SpreadsheetReadStatus::Damaged:
        clipboard.RemoveAll();
        ShowMessage(IDS_SPREADSHEET_NOT_READABLE, MessageBoxType::IconError, path);
        return std::nullopt;
    }
    if (rows == 0) {
        ShowMessage(IDS_EXCEL_NO_DETAILS, MessageBoxType::IconInformation);
        return std::nullopt;
    }
    return import.Report();
}

MessageImportReport CKLDProExcelUtil::ImportRows(const std::vector<QStringList>& rows, CBZMsgList& clipboard) const
{
    CRowImport import(m_codec, clipboard);
    for (const QStringList& row : rows)
        import.Take(row);
    return import.Report();
}

QString CKLDProExcelUtil::ImportReportText(const MessageImportReport& report, const QString& path,
                                           bool spreadsheet) const
{
    const QString kind = KindWord(m_powerUp);
    if (report.rows == 0)
        return MessageText(IDS_NO_MESSAGES_IN_FILE, kind, path);
    if (report.Clean() && report.lines.isEmpty())
        return MessageText(spreadsheet ? IDS_IMPORT_EXCEL_SUCCESS : IDS_IMPORT_CSV_SUCCESS, report.imported, kind, path);
    QString text = MessageText(IDS_IMPORT_SUMMARY, report.imported, report.rows, kind);
    for (const QString& line : report.lines) {
        text += line;
        if (!line.endsWith(QLatin1Char('\n')))
            text += QLatin1Char('\n');
    }
    return text;
}

void CKLDProExcelUtil::ShowImportReport(const MessageImportReport& report, const QString& path, bool spreadsheet) const
{
    const bool trouble = report.rows == 0 || report.refused > 0;
    ShowMessageText(ImportReportText(report, path, spreadsheet),
                    MessageBoxType::Ok | (trouble ? MessageBoxType::IconWarning : MessageBoxType::IconInformation));
}
