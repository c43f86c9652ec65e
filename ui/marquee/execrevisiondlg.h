#pragma once

#include <QDialog>
#include <memory>
#include <optional>

#include "comm/marqueeinfo.h"

class CCorvelMarqueeApp;
namespace Ui {
class CExecRevisionDlg;
}

// "Upgrade Firmware": the caution and the firmware file. OK checks the file
// and that the connected marquee is the project's model before the upgrade
// window opens; a failed check keeps the dialog open.
class CExecRevisionDlg final : public QDialog {
    Q_OBJECT
public:
    explicit CExecRevisionDlg(CCorvelMarqueeApp& app, QWidget* parent = nullptr);
    ~CExecRevisionDlg() override;

    void SetFile(const QString& file);
    QString File() const;
    // The marquee's information read by the check.
    const std::optional<MarqueeInfo>& Info() const { return m_info; }

public slots:
    void accept() override;

private:
    void SelectFile();

    CCorvelMarqueeApp& m_app;
    std::unique_ptr<Ui::CExecRevisionDlg> m_ui;
    std::optional<MarqueeInfo> m_info;
};

// Asks for a firmware file in the program's firmware folder; empty when cancelled.
QString AskFirmwareFile(QWidget* parent, const QString& folder);
