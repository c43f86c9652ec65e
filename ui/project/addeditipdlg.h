#pragma once

#include <QDialog>
#include <memory>
#include <optional>

#include "project/marqueegroups.h"

class CCorvelMarqueeApp;
namespace Ui {
class CAddEditIPDlg;
}

// "Add Marquee Address" / "Edit Marquee Address": one network marquee's name
// and how it is reached, checked against the list on OK.
class CAddEditIPDlg final : public QDialog {
    Q_OBJECT
public:
    // editing: the entry being edited, none to add one.
    CAddEditIPDlg(CCorvelMarqueeApp& app, const CMarqueeGroups& groups, std::optional<CMarqueeComGroup> editing,
                  QWidget* parent = nullptr);
    ~CAddEditIPDlg() override;

    // The entry as filled in (identifier kept when editing).
    CMarqueeComGroup Entry() const;
    Ui::CAddEditIPDlg& Form() const { return *m_ui; }
    void accept() override;

private:
    CMarqueeComInfo Address() const;
    void ShowAddressKind();

    std::unique_ptr<Ui::CAddEditIPDlg> m_ui;
    const CMarqueeGroups& m_groups;
    std::optional<CMarqueeComGroup> m_editing;
};
