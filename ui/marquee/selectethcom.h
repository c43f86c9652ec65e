#pragma once

#include <QDialog>
#include <memory>

class CCommSelectionDlg;
class CCorvelMarqueeApp;
namespace Ui {
class CSelectEthCom;
}

// "Select  COM Port/ Ethernet": the connection panel with OK and Cancel. OK
// tries the chosen connection and closes only when it can be made.
class CSelectEthCom final : public QDialog {
    Q_OBJECT
public:
    explicit CSelectEthCom(CCorvelMarqueeApp& app, QWidget* parent = nullptr);
    ~CSelectEthCom() override;

    CCommSelectionDlg& Panel() const { return *m_panel; }

public slots:
    void accept() override;

private:
    CCorvelMarqueeApp& m_app;
    std::unique_ptr<Ui::CSelectEthCom> m_ui;
    CCommSelectionDlg* m_panel;
};
