#pragma once

#include <QDialog>
#include <memory>

class CCorvelMarqueeApp;
class CPlcDriverUpload;
namespace Ui {
class CUploadPlcDriverDlg;
}

// The PLC driver upload: one box per PLC of the project. OK checks the model
// and sends the checked drivers; Cancel becomes Abort while they go.
class CUploadPlcDriverDlg final : public QDialog {
    Q_OBJECT
public:
    explicit CUploadPlcDriverDlg(CCorvelMarqueeApp& app, QWidget* parent = nullptr);
    ~CUploadPlcDriverDlg() override;

    void SetSelection(bool plc1, bool plc2);
    QString StatusText() const;

public slots:
    void accept() override;
    void reject() override;

private:
    CCorvelMarqueeApp& m_app;
    std::unique_ptr<Ui::CUploadPlcDriverDlg> m_ui;
    CPlcDriverUpload* m_running = nullptr;
};
