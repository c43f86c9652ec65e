#pragma once

#include <QDialog>
#include <memory>

class CCorvelMarqueeApp;
namespace Ui {
class CSetGroupUnitDlg;
}

// "Set Group and Unit Number": OK refuses group 0 with unit 0 (M31), sends
// the new address to every marquee through the progress window and shows
// how it went; the window stays open when the address was refused.
class CSetGroupUnitDlg final : public QDialog {
    Q_OBJECT
public:
    explicit CSetGroupUnitDlg(CCorvelMarqueeApp& app, QWidget* parent = nullptr);
    ~CSetGroupUnitDlg() override;

    void SetEntry(int group, int unit);

public slots:
    void accept() override;

private:
    CCorvelMarqueeApp& m_app;
    std::unique_ptr<Ui::CSetGroupUnitDlg> m_ui;
};
