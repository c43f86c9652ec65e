#pragma once

#include <vector>

#include "ui/tags/tagentrydialog.h"

// The add/edit page of the tag database editor: the entry form with
// "Apply Changes" and navigation over the rows of the list.
class CTagDetailsEntryDlg final : public CTagEntryDialog {
    Q_OBJECT
public:
    // rows: the database positions in the order the list shows them.
    CTagDetailsEntryDlg(TagEditContext context, std::vector<int> rows, QWidget* parent = nullptr);

    // Edits the row at rowIndex of rows.
    void StartEditRow(int rowIndex);
    // Commits and stays; in add mode a fresh form follows.
    bool Apply();
    bool Previous();
    bool Next();

    void reject() override;

private:
    bool MoveTo(int rowIndex);

    std::vector<int> m_rows;
    int m_row = -1;
};
