#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class CTagImportReportDlg;
}

// The text window with what an import could not take and why.
class CTagImportReportDlg final : public QDialog {
    Q_OBJECT
public:
    CTagImportReportDlg(const QString& summary, const QString& report, QWidget* parent = nullptr);
    ~CTagImportReportDlg() override;

    QString ReportText() const;

private:
    std::unique_ptr<Ui::CTagImportReportDlg> m_ui;
};
