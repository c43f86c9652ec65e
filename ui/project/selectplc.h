#pragma once

#include <QDialog>
#include <memory>

class CCorvelMarqueeApp;
class CPLCDriverSelectChildDlg;
class CProjectUndo;
namespace Ui {
class CSelectPLC;
}

// "Select PLC...": changes the open project's PLCs, converting their tags.
class CSelectPLC final : public QDialog {
    Q_OBJECT
public:
    CSelectPLC(CCorvelMarqueeApp& app, QWidget* parent = nullptr);
    ~CSelectPLC() override;

    CPLCDriverSelectChildDlg& Selection() { return *m_selection; }
    // The change is a step of undo; on-line, where the marquee cannot take
    // it back, it ends the history instead.
    void SetUndo(CProjectUndo* undo) { m_undo = undo; }
    // OK: the change, which asks its own questions; a refusal keeps the dialog.
    void accept() override;

private:
    std::unique_ptr<Ui::CSelectPLC> m_ui;
    CCorvelMarqueeApp& m_app;
    CPLCDriverSelectChildDlg* m_selection;
    CProjectUndo* m_undo = nullptr;
};

// The Setup menu's "Select PLC...": true when the project's PLCs changed.
bool RunSelectPlc(CCorvelMarqueeApp& app, QWidget* parent, CProjectUndo* undo = nullptr);
