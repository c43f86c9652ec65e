/*
 * Adds Apply, Previous and Next to the entry form, walking the list's database positions in
 * m_rows, with m_row as the index into m_rows being edited (-1 while adding). Moving first commits
 * whatever was typed, and Close asks before discarding unsaved input.
 */
#include "ui/tags/tagdetailsentrydlg.h"

#include <QPushButton>

#include "base/showmessage.h"
#include "tags/tagdatabase.h"
#include "ui_tagentrydialog.h"

CTagDetailsEntryDlg::CTagDetailsEntryDlg(TagEditContext context, std::vector<int> rows, QWidget* parent)
    : CTagEntryDialog(context, parent), m_rows(std::move(rows))
{
    Form().previousButton->show();
    Form().nextButton->show();
    Form().applyButton->show();
    Form().buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("&Close"));
    connect(Form().applyButton, &QPushButton::clicked, this, [this] { Apply(); });
    connect(Form().previousButton, &QPushButton::clicked, this, [this] { Previous(); });
    connect(Form().nextButton, &QPushButton::clicked, this, [this] { Next(); });
}

void CTagDetailsEntryDlg::StartEditRow(int rowIndex)
{
    // An out-of-range index falls back to a new-tag form and leaves m_row as it was.
    if (rowIndex < 0 || rowIndex >= int(m_rows.size()))
        return StartNewTag();
    m_row = rowIndex;
    StartEdit(m_rows[std::size_t(rowIndex)]);
}

bool CTagDetailsEntryDlg::Apply()
{
    const bool adding = !IsEditing();
    if (!Commit())
        return false;
    if (!adding)
        return true;
    // A tag just added joins the navigation list, so Previous and Next can reach it.
    m_rows.push_back(*Position());
    // Once the next index would reach kMaxTagIndex no fresh form is offered, and the page switches
    // to editing the first row.
    if (Context().tags.HighestTagIndex() + 1 >= kMaxTagIndex) {
        ShowMessage(IDS_MAX_TAG_LIMIT_SELECTING_FIRST_ROW, MessageBoxType::Ok | MessageBoxType::IconInformation);
        StartEditRow(0);
        return true;
    }
    StartNewTag();
    return true;
}

bool CTagDetailsEntryDlg::MoveTo(int rowIndex)
{
    if (rowIndex < 0 || rowIndex >= int(m_rows.size()))
        return false;
    // Moving on keeps what was typed: it is committed like Apply Changes.
    if (HasChanges() && !Commit())
        return false;
    StartEditRow(rowIndex);
    return true;
}

bool CTagDetailsEntryDlg::Previous()
{
    // With m_row at -1, Previous goes to the last row; with 5 rows that is index 4.
    return MoveTo(m_row < 0 ? int(m_rows.size()) - 1 : m_row - 1);
}

bool CTagDetailsEntryDlg::Next()
{
    // From -1 this is row 0; past the last row MoveTo refuses and returns false.
    return MoveTo(m_row + 1);
}

void CTagDetailsEntryDlg::reject()
{
    // Only unsaved differences raise the question, and any answer but Yes keeps the page open.
    if (HasChanges() &&
        ShowMessage(IDS_ASK_CLOSE_DISCARD_TAG_CHANGES, MessageBoxType::YesNo | MessageBoxType::IconQuestion) !=
            MessageBoxButton::Yes)
        return;
    CTagEntryDialog::reject();
}
