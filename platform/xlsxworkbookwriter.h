#pragma once

#include <QString>
#include <QStringList>
#include <memory>

struct lxw_workbook;
struct lxw_worksheet;

// Writes one sheet of text cells to an .xlsx workbook, row by row, holding
// only the current row in memory. The file appears under its name only when
// Commit() succeeds; until then (and after any failure) an earlier file of
// that name is untouched.
class CXlsxWorkbookWriter final {
public:
    explicit CXlsxWorkbookWriter(QString path);
    ~CXlsxWorkbookWriter();
    CXlsxWorkbookWriter(const CXlsxWorkbookWriter&) = delete;
    CXlsxWorkbookWriter& operator=(const CXlsxWorkbookWriter&) = delete;

    bool Open(const QString& sheetName);
    // Empty texts leave their cell blank.
    bool AppendRow(const QStringList& cells);
    bool Commit();
    // What went wrong, for the log; the caller shows its own numbered message.
    QString Error() const { return m_error; }

private:
    bool Fail(const QString& error);
    void Discard();

    QString m_path;
    QString m_partPath;
    lxw_workbook* m_workbook = nullptr;
    lxw_worksheet* m_sheet = nullptr;
    int m_nextRow = 0;
    QString m_error;
};
