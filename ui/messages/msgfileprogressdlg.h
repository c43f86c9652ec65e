#pragma once

#include <QDialog>
#include <memory>

#include "platform/textprogressctrl.h"

namespace Ui {
class CMsgFileProgressDlg;
}

// The window shown while messages are exported or imported: a caption, the
// step being done and a bar. The core moves it; each new text is drawn at
// once, the user's input waiting until the work is done.
class CMsgFileProgressDlg final : public QDialog, public CTextProgressCtrl {
    Q_OBJECT
public:
    CMsgFileProgressDlg(const QString& caption, QWidget* parent = nullptr);
    ~CMsgFileProgressDlg() override;

    void SetRange(int lower, int upper) override;
    void SetPos(int pos) override;
    void SetStep(int step) override;
    void StepIt() override;
    void SetShowText(bool show) override;
    void SetWindowText(const QString& text) override;
    int GetPos() const override;
    std::pair<int, int> GetRange() const override;
    bool GetShowText() const override;
    QString GetWindowText() const override;

private:
    std::unique_ptr<Ui::CMsgFileProgressDlg> m_ui;
};
