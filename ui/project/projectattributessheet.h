#pragma once

#include <QDialog>
#include <memory>
#include <vector>

#include "project/attributesedit.h"
#include "project/projectattributeschecks.h"

class CCorvelMarqueeApp;
class CProjectUndo;
class CRangeSpinBox;
class CSystemTagControl;
namespace Ui {
class CProjectAttributesSheet;
}

// "Project Attributes": the pages of the marquee-wide settings, over a copy
// of the attributes and a snapshot of the tags that OK hands back.
class CProjectAttributesSheet final : public QDialog {
    Q_OBJECT
public:
    CProjectAttributesSheet(CCorvelMarqueeApp& app, QWidget* parent = nullptr);
    ~CProjectAttributesSheet() override;

    // The pages shown, in order.
    std::vector<AttributePage> Pages() const;
    // Shows page; false when it is not shown on this device or the page
    // being left refused to go.
    bool ShowPage(AttributePage page);
    AttributePage CurrentPage() const;
    const CAttributesEdit& Edit() const { return m_edit; }
    // The widgets a test drives.
    CRangeSpinBox* FieldBox(AttributeField field) const;
    CSystemTagControl* TagControl(AttributeTag role) const;

    void accept() override;

private:
    void SetUpGeneral();
    void SetUpPrinter();
    void SetUpClock();
    void SetUpTagControls();
    void SetUpPorts();
    void SetUpStatus();
    void OnPageChanged(int index);
    // The checks of leaving page; false keeps it.
    bool LeavePage(AttributePage page);
    void StoreFields();

    std::unique_ptr<Ui::CProjectAttributesSheet> m_ui;
    CCorvelMarqueeApp& m_app;
    const bool m_extended;
    CAttributesEdit m_edit;
    std::vector<std::pair<AttributePage, QWidget*>> m_pages;
    int m_currentTab = 0;
};

// "Project Attributes..." of the Setup menu: runs the sheet and, on OK while
// editing on-line, writes the attributes to the marquee. The OK is a step of undo.
void RunProjectAttributes(CCorvelMarqueeApp& app, QWidget* parent, CProjectUndo* undo = nullptr);
