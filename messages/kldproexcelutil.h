#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

#include "messages/messagerowcodec.h"

class CBZMsgList;
class CTagDatabase;
class CTextProgressCtrl;

// What an import of message rows came to.
struct MessageImportReport {
    // Data rows read (header rows and empty rows not counted).
    int rows = 0;
    // Rows that became a message of the clipboard, replacing an earlier one or not.
    int imported = 0;
    int refused = 0;
    // "Error # n: ..." for each refused row and the note for each replaced
    // message, in the order of the rows.
    QStringList lines;

    bool Clean() const { return refused == 0 && imported == rows; }
};

// Writes the ordinary or the power-up messages of a project to a CSV file or
// an .xlsx workbook, one row per message in the fixed columns, and reads such
// files (.csv, .xlsx, .ods) back into the message clipboard of their kind,
// from where the paste merges them into the project. Every outcome is shown
// through ShowMessage; the files are written whole or not at all.
class CKLDProExcelUtil {
public:
    // groupNames: identifier to name of the project's marquees and marquee groups.
    CKLDProExcelUtil(const CTagDatabase& tags, const QHash<std::uint32_t, QString>& groupNames,
                     bool networkAddressing, bool powerUp, CTextProgressCtrl* progress = nullptr);

    // "Message" or "Power-up Message", as the texts name the kind.
    static QString KindWord(bool powerUp);
    const CMessageRowCodec& Codec() const { return m_codec; }

    // The file's format follows its name: .xlsx is a workbook, anything else CSV.
    bool Export(const CBZMsgList& list, const QString& path);
    bool ExportCsv(const CBZMsgList& list, const QString& path);
    bool ExportSpreadsheet(const CBZMsgList& list, const QString& path);

    // Empties the clipboard and reads the file's rows into it: .xlsx and .ods
    // as spreadsheets, anything else as CSV. None, with the message shown and
    // the clipboard empty, when the file cannot be read; otherwise the report,
    // not yet shown.
    std::optional<MessageImportReport> Import(const QString& path, CBZMsgList& clipboard);
    std::optional<MessageImportReport> ImportCsv(const QString& path, CBZMsgList& clipboard);
    std::optional<MessageImportReport> ImportSpreadsheet(const QString& path, CBZMsgList& clipboard);
    // Rows from elsewhere (the system clipboard): a first row that is not a
    // message is taken for the header. The clipboard is emptied first.
    MessageImportReport ImportRows(const std::vector<QStringList>& rows, CBZMsgList& clipboard) const;

    // The report as the user sees it: the success text for a clean import,
    // otherwise the count with every error and note.
    void ShowImportReport(const MessageImportReport& report, const QString& path, bool spreadsheet) const;
    QString ImportReportText(const MessageImportReport& report, const QString& path, bool spreadsheet) const;

private:
    class CRowImport;
    void Progress(int position, const QString& text) const;
    void StartProgress(int upper, const QString& text) const;

    CMessageRowCodec m_codec;
    bool m_powerUp;
    CTextProgressCtrl* m_progress;
};
