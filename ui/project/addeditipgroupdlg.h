#pragma once

#include <QDialog>
#include <memory>
#include <optional>
#include <vector>

#include "project/marqueegroups.h"

class CCorvelMarqueeApp;
class QStandardItemModel;
namespace Ui {
class CAddEditIPGroupDlg;
}

// A named group of network marquees: the name and, checked in the list of
// the single marquees, its members.
class CAddEditIPGroupDlg final : public QDialog {
    Q_OBJECT
public:
    // editing: the group being edited, none for a new one whose members start as chosen.
    CAddEditIPGroupDlg(CCorvelMarqueeApp& app, const CMarqueeGroups& groups, std::optional<CMarqueeComGroup> editing,
                       const std::vector<std::uint16_t>& chosen = {}, QWidget* parent = nullptr);
    ~CAddEditIPGroupDlg() override;

    CMarqueeComGroup Entry() const;
    std::vector<std::uint16_t> Members() const;
    // Checks or unchecks the marquee with identifier.
    void SetMember(std::uint16_t identifier, bool member);
    Ui::CAddEditIPGroupDlg& Form() const { return *m_ui; }
    void accept() override;

private:
    std::unique_ptr<Ui::CAddEditIPGroupDlg> m_ui;
    const CMarqueeGroups& m_groups;
    std::optional<CMarqueeComGroup> m_editing;
    QStandardItemModel* m_model;
};
