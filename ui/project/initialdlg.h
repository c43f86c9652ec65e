#pragma once

#include <QDialog>
#include <functional>
#include <memory>

#include "ui/project/startdialoglogic.h"

class CCorvelMarqueeApp;
class CPLCDriverSelectChildDlg;
namespace Ui {
class CInitialDlg;
}

// "Project Information": the start-up dialog. Its behaviour is
// CStartDialogLogic's; this class only shows it.
class CInitialDlg final : public QDialog {
    Q_OBJECT
public:
    CInitialDlg(CCorvelMarqueeApp& app, QWidget* parent = nullptr);
    ~CInitialDlg() override;

    // The connection selection shown beside the PLC selection (the dialog owns it).
    void SetConnectionPanel(QWidget* panel);

    CStartDialogLogic& Logic() { return m_logic; }
    CPLCDriverSelectChildDlg& PlcSelection() { return *m_plcs; }
    // The name typed or chosen.
    QString NameText() const;
    void SetNameText(const QString& name);

    // The buttons, as the user presses them.
    void OpenOrNew();
    void EditOnline();
    void BrowseChosen(const QString& path);
    void StartDesigning();
    void ClearSetup();

    // The result once the dialog closed with OK; none otherwise.
    StartDialogResult Result() const;

protected:
    void reject() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ChainTabs(QWidget* connectionPanel);
    void FillBranding();
    void SetCaptions();
    void ShowState();
    void Browse();
    void CommitTypedName();

    std::unique_ptr<Ui::CInitialDlg> m_ui;
    CCorvelMarqueeApp& m_app;
    CStartDialogLogic m_logic;
    CPLCDriverSelectChildDlg* m_plcs;
    bool m_accepted = false;
};

// Runs the start-up dialog after closing the open project (a cancelled close
// gives action none). makeConnectionPanel, when given, makes the connection
// selection inside the widget it is handed.
StartDialogResult RunStartDialog(CCorvelMarqueeApp& app, QWidget* parent,
                                 const std::function<QWidget*(QWidget*)>& makeConnectionPanel = {});

// The whole "Open Project..." and start-up flow: the dialog, the project's
// opening, then the PLC changes made in the dialog for an existing project.
// True when a project is open afterwards.
bool OpenProjectThroughStartDialog(CCorvelMarqueeApp& app, QWidget* parent,
                                   const std::function<QWidget*(QWidget*)>& makeConnectionPanel = {});
// The second half of it, for a result at hand.
bool OpenStartDialogChoice(CCorvelMarqueeApp& app, const StartDialogResult& result,
                           const StartDialogFollowUp& followUp);
