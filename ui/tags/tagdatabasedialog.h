#pragma once

#include <QDialog>
#include <memory>
#include <vector>

#include "tags/tagdatabase.h"
#include "ui/tags/tageditcontext.h"

class CCorvelMarqueeApp;
class CProjectUndo;
class CTagTableModel;
namespace Ui {
class CTagDatabaseDialog;
}

// The tag database editor: lists a private copy of the project's tags and
// hands it back only on OK, with the messages' limits brought into any data
// type changed meanwhile.
class CTagDatabaseDialog final : public QDialog {
    Q_OBJECT
public:
    explicit CTagDatabaseDialog(CCorvelMarqueeApp& app, QWidget* parent = nullptr);
    ~CTagDatabaseDialog() override;

    CTagDatabase& Copy() { return m_copy; }
    // Where the OK is kept for Undo; none: it is final.
    void SetUndo(CProjectUndo* undo) { m_undo = undo; }
    CTagTableModel& Model() { return *m_model; }
    // Database positions of the selected rows, in row order.
    std::vector<int> SelectedPositions() const;
    void SelectRows(const std::vector<int>& rows);
    void SetFilterText(const QString& text);

    // The list's commands, without their dialogs, for keyboardless callers.
    void DuplicateSelected(int count);
    void ReplaceInSelected(const QString& find, const QString& replacement, bool matchCase);
    void DeleteSelected();
    void DeleteUnused();
    // The entry page for a new tag / the current row; the caller runs it.
    std::unique_ptr<class CTagDetailsEntryDlg> MakeEntryPage(bool edit);

    QSize sizeHint() const override;
    void accept() override;
    void reject() override;

private:
    TagEditContext Context();
    void Reload(std::uint32_t selectIndex = 0);
    void UpdateCount();
    void Add();
    void Edit();
    void AskDuplicate();
    void AskReplace();
    void ShowCrossReference();
    void AskDefaultDataType();
    void ApplyDataTypeChanges();

    std::unique_ptr<Ui::CTagDatabaseDialog> m_ui;
    CCorvelMarqueeApp& m_app;
    CTagDatabase m_copy;
    CProjectUndo* m_undo = nullptr;
    std::unique_ptr<CTagTableModel> m_model;
    std::vector<TagDataTypeChange> m_dataTypeChanges;
    TAG_DATA_TYPE m_firstDefault;
    TAG_DATA_TYPE m_secondDefault;
    int m_columnsWidth = 0;
};

// Runs the editor over the project's tags; true when the user took the changes.
// With undo, the OK is kept there as one step.
bool RunTagDatabaseDialog(CCorvelMarqueeApp& app, QWidget* parent, CProjectUndo* undo = nullptr);
