#pragma once

#include <QDialog>
#include <memory>
#include <vector>

#include "app/programfilelist.h"

class CCorvelMarqueeApp;
class QStandardItemModel;
namespace Ui {
class CAboutDlg;
}

// "About %s": the product and its version, the licence, and the program's
// files with their versions and times, which can be exported as CSV.
class CAboutDlg final : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(CCorvelMarqueeApp& app, QWidget* parent = nullptr);
    ~CAboutDlg() override;

    const std::vector<ProgramFile>& Files() const { return m_files; }
    Ui::CAboutDlg& Form() const { return *m_ui; }
    void ExportFileList();

private:
    std::unique_ptr<Ui::CAboutDlg> m_ui;
    std::vector<ProgramFile> m_files;
    QStandardItemModel* m_fileModel;
};

// "&About Marquee..." of the Help menu.
void RunAboutBox(CCorvelMarqueeApp& app, QWidget* parent);
