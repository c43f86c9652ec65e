/*
 * Flips the project's Tag Name As Address option. Redo and undo both flip it, so each undo
 * reverses its redo.
 */
#include "ui/main/undo/tagnameasaddresscommand.h"

#include "app/corvelmarqueeapp.h"

CTagNameAsAddressCommand::CTagNameAsAddressCommand(CCorvelMarqueeApp& app)
    : QUndoCommand(QStringLiteral("Tag Name As Address")), m_app(app)
{
}

void CTagNameAsAddressCommand::Toggle()
{
    m_app.Options().SetTagNameAsAddress(!m_app.Options().TagNameAsAddress());
    m_app.AttributesModified = true;
    m_app.RefreshViews(true);
}
