/*
 * Shows an import's summary above its report in a plain-text box with the system fixed-width font.
 * It first normalises line ends and sizes the dialog to about 100 characters by 25 lines.
 * ReportText returns the text as it now stands in the box.
 */
#include "ui/tags/tagimportreportdlg.h"

#include <QFontDatabase>

#include "ui_tagimportreportdlg.h"

CTagImportReportDlg::CTagImportReportDlg(const QString& summary, const QString& report, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::CTagImportReportDlg>())
{
    m_ui->setupUi(this);
    m_ui->summary->setText(summary);
    // The report's entries end in CR CR LF or CR LF; the window wants plain line feeds.
    QString text = report;
    // CR CR LF is replaced first; in the other order, the CR LF inside it would be replaced and
    // leave a stray CR before each line feed.
    text.replace(QStringLiteral("\r\r\n"), QStringLiteral("\n")).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_ui->report->setPlainText(text);
    m_ui->report->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Only rejected is connected, so the button box closes the dialog as a reject.
    connect(m_ui->buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    const int width = fontMetrics().averageCharWidth();
    // The size is measured with the dialog's own font metrics, not with the report's fixed font.
    resize(width * 100, fontMetrics().height() * 25);
}

CTagImportReportDlg::~CTagImportReportDlg() = default;

QString CTagImportReportDlg::ReportText() const
{
    return m_ui->report->toPlainText();
}
