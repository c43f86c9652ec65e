#pragma once

#include <QDialog>
#include <memory>

#include "ui/project/onlineprojectread.h"

class CCorvelMarqueeApp;
namespace Ui {
class COnlineReadDlg;
}

// The progress window of "Edit Marquee Online": status line, bar and an
// Abort button that stays live while the read waits for the marquee.
class COnlineReadDlg final : public QDialog {
    Q_OBJECT
public:
    COnlineReadDlg(CCorvelMarqueeApp& app, QWidget* parent = nullptr);
    ~COnlineReadDlg() override;

    // Shows the window and reads; true when the on-line working set was made.
    bool Read();
    COnlineProjectRead& Reader() { return *m_read; }

protected:
    void reject() override;

private:
    std::unique_ptr<Ui::COnlineReadDlg> m_ui;
    std::unique_ptr<COnlineProjectRead> m_read;
};
