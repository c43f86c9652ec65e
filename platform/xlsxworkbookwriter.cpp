#include "platform/xlsxworkbookwriter.h"

#include <xlsxwriter.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cstdio>

namespace {
// The format's own limits.
constexpr int kMaxRows = 1048576;
constexpr int kMaxColumns = 16384;
constexpr int kMaxCellCharacters = 32767;
}  // namespace

CXlsxWorkbookWriter::CXlsxWorkbookWriter(QString path) : m_path(std::move(path)) {}

CXlsxWorkbookWriter::~CXlsxWorkbookWriter()
{
    Discard();
}

bool CXlsxWorkbookWriter::Fail(const QString& error)
{
    m_error = error;
    Discard();
    return false;
}

void CXlsxWorkbookWriter::Discard()
{
    if (m_workbook) {
        // Closing is the only way to free the workbook; its output is removed below.
        workbook_close(m_workbook);
        m_workbook = nullptr;
        m_sheet = nullptr;
    }
    if (!m_partPath.isEmpty())
        QFile::remove(std::exchange(m_partPath, QString()));
}

bool CXlsxWorkbookWriter::Open(const QString& sheetName)
{
    // The workbook is written beside its final place, so the rename that
    // publishes it stays on one file system.
    QTemporaryFile part(QFileInfo(m_path).absolutePath() + QStringLiteral("/.") + QFileInfo(m_path).fileName()
                        + QStringLiteral(".XXXXXX"));
    if (!part.open())
        return Fail(part.errorString());
    part.setAutoRemove(false);
    m_partPath = part.fileName();
    part.close();

    // Constant memory: rows go to disk as they come, which a sheet of some
    // millions of cells needs.
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    m_workbook = workbook_new_opt(QFile::encodeName(m_partPath).constData(), &options);
    if (!m_workbook)
        return Fail(QStringLiteral("cannot create the workbook"));
    m_sheet = workbook_add_worksheet(m_workbook, sheetName.left(31).toUtf8().constData());
    if (!m_sheet)
        return Fail(QStringLiteral("cannot add the sheet"));
    return true;
}

bool CXlsxWorkbookWriter::AppendRow(const QStringList& cells)
{
    if (!m_sheet)
        return Fail(QStringLiteral("the workbook is not open"));
    if (m_nextRow >= kMaxRows || cells.size() > kMaxColumns)
        return Fail(QStringLiteral("the sheet is full"));
    for (qsizetype column = 0; column < cells.size(); ++column) {
        const QString& text = cells[column];
        if (text.isEmpty())
            continue;
        if (text.size() > kMaxCellCharacters)
            return Fail(QStringLiteral("a cell holds more than %1 characters").arg(kMaxCellCharacters));
        const lxw_error error = worksheet_write_string(m_sheet, lxw_row_t(m_nextRow), lxw_col_t(column),
                                                       text.toUtf8().constData(), nullptr);
        if (error != LXW_NO_ERROR)
            return Fail(QString::fromUtf8(lxw_strerror(error)));
    }
    ++m_nextRow;
    return true;
}

bool CXlsxWorkbookWriter::Commit()
{
    if (!m_workbook)
        return Fail(QStringLiteral("the workbook is not open"));
    const lxw_error error = workbook_close(std::exchange(m_workbook, nullptr));
    m_sheet = nullptr;
    if (error != LXW_NO_ERROR)
        return Fail(QString::fromUtf8(lxw_strerror(error)));
    // rename() replaces an earlier file in one step.
    if (std::rename(QFile::encodeName(m_partPath).constData(), QFile::encodeName(m_path).constData()) != 0)
        return Fail(QStringLiteral("cannot put the workbook in place"));
    QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    m_partPath.clear();
    return true;
}
