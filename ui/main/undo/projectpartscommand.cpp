/*
 * Undoes and redoes an edit that replaced whole parts of the project: each part held in m_away is
 * swapped with the project's current one, and absent parts stay as they are. Tags are held
 * separately as CHeldTags and are swapped first; a refused tag swap stops the whole step before
 * anything else moves. When the edit followed the marquee and the app is still on-line, the
 * swapped parts are written there too.
 */
#include "ui/main/undo/projectpartscommand.h"

#include <utility>

#include "app/corvelmarqueeapp.h"
#include "ui/marquee/onlineeditdialogs.h"
#include "ui/project/attributesonlinewrite.h"

CProjectPartsCommand::CProjectPartsCommand(const QString& text, CCorvelMarqueeApp& app, QWidget* parent, Parts before,
                                           Online online)
    : QUndoCommand(text), m_app(app), m_parent(parent), m_away(std::move(before)), m_online(online)
{
    // The tags are held only in packed form, printed against the project's tags as the edit left
    // them, so the plain copy is dropped.
    if (m_away.tags)
        m_awayTags.emplace(*m_away.tags, m_app.Tags());
    m_away.tags.reset();
}

void CProjectPartsCommand::redo()
{
    // The first redo is the edit already made.
    if (!m_done) {
        m_done = true;
        return;
    }
    Swap(false);
}

void CProjectPartsCommand::undo()
{
    Swap(true);
}

void CProjectPartsCommand::Swap(bool undoing)
{
    StartMarqueeSends();
    // With no tags held, a null pointer lets SwapTags succeed without moving anything.
    if (!SwapTags(m_awayTags ? &*m_awayTags : nullptr, m_app))
        return;
    if (m_away.attributes) {
        std::swap(m_app.Attributes(), *m_away.attributes);
        m_app.AttributesModified = true;
    }
    if (m_away.groups) {
        std::swap(m_app.Groups(), *m_away.groups);
        m_app.AttributesModified = true;
    }
    if (m_away.defaultTypes) {
        const DefaultTypes current = DefaultTypes::Of(m_app.Options());
        m_app.Options().SetDefaultTagDataType(m_away.defaultTypes->first);
        m_app.Options().SetSecondDefaultTagDataType(m_away.defaultTypes->second);
        // The words read before the change become the held side, so the next swap restores them.
        m_away.defaultTypes = current;
        m_app.AttributesModified = true;
    }
    if (m_online == Online::Follows && m_app.GetEditMode() == EditMode::Online)
        NoteMarqueeSend(SendOnline(undoing));
    m_app.RefreshViews(true);
}

bool CProjectPartsCommand::SendOnline(bool undoing)
{
    // Without attributes, only held tags need sending; with neither held there is nothing to send,
    // so the result is true.
    if (!m_away.attributes)
        return !m_awayTags || SendTagDatabaseOnline(m_app, m_parent);
    const TagsWithAttributes tags = !m_awayTags ? TagsWithAttributes::None
                                    : undoing    ? TagsWithAttributes::After
                                                 : TagsWithAttributes::Before;
    return WriteAttributesOnline(m_app, tags, m_parent);
}
