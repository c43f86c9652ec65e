#pragma once

#include <QDialog>
#include <functional>
#include <memory>
#include <vector>

#include "project/marqueegroups.h"

class CCorvelMarqueeApp;
class CMarqueeGroupsModel;
class CProjectUndo;
namespace Ui {
class CMarqueeComGroupDlg;
}

// "Marquee Database...": the project's network marquees and marquee groups,
// edited on a copy that OK hands back.
class CMarqueeComGroupDlg final : public QDialog {
    Q_OBJECT
public:
    // Runs an entry dialog; true when it was accepted. Tests fill the dialog in.
    using DialogRunner = std::function<bool(QDialog&)>;

    CMarqueeComGroupDlg(CCorvelMarqueeApp& app, QWidget* parent = nullptr);
    ~CMarqueeComGroupDlg() override;

    void SetDialogRunner(DialogRunner runner) { m_runDialog = std::move(runner); }
    const CMarqueeGroups& Groups() const { return m_groups; }
    // Selects the entries with these identifiers (and no others).
    void Select(const std::vector<std::uint16_t>& identifiers);
    std::vector<std::uint16_t> Selected() const;

    void AddMarquee();
    // Edits the current entry in the dialog of its kind.
    void EditSelected();
    void DeleteSelected();
    void AddSelectedToNewGroup();
    void accept() override;

private:
    void Reload(const std::vector<std::uint16_t>& select);

    std::unique_ptr<Ui::CMarqueeComGroupDlg> m_ui;
    CCorvelMarqueeApp& m_app;
    CMarqueeGroups m_groups;
    CMarqueeGroupsModel* m_model;
    DialogRunner m_runDialog;
};

// "Marquee Database..." of the Setup menu; with a project open its OK is a step of undo.
void RunMarqueeDatabase(CCorvelMarqueeApp& app, QWidget* parent, CProjectUndo* undo = nullptr);
