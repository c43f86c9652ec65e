/*
 * A modeless dialog wrapping one find page and a Close button; Open sets the mode and title, then
 * brings the window forward and focuses the find text.
 */
#include "ui/messages/propmsgfindreplacesheet.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/messages/propmsgfindpage.h"

CPropMsgFindReplaceSheet::CPropMsgFindReplaceSheet(QWidget* parent) : QDialog(parent), m_page(new CPropMsgFindPage(this))
{
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_page);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // A fixed size lets the window shrink or grow when the replace row is hidden or shown.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void CPropMsgFindReplaceSheet::Open(bool replace)
{
    m_page->SetReplaceMode(replace);
    setWindowTitle(replace ? QStringLiteral("Replace") : QStringLiteral("Find"));
    show();
    // Raising and activating brings forward a sheet that is already open behind other windows.
    raise();
    activateWindow();
    m_page->FocusFindText();
}
