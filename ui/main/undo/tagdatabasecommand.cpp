/*
 * Keeps the tag database editor's OK as one undo step that can be swapped back and forth. The
 * constructor takes the project's earlier state and moves its tags and messages into held, packed
 * copies, so m_away keeps only the two default words. The first redo does nothing, because the
 * dialog has already applied its changes. Every later redo and every undo call Swap, which
 * exchanges the held side with the project's.
 */
#include "ui/main/undo/tagdatabasecommand.h"

#include "app/corvelmarqueeapp.h"
#include "ui/marquee/onlineeditdialogs.h"

CTagDatabaseCommand::CTagDatabaseCommand(CCorvelMarqueeApp& app, QWidget* parent, Side before,
                                         std::vector<std::uint16_t> messageNumbers)
    : QUndoCommand(QStringLiteral("Tag Database")),
      m_app(app),
      m_parent(parent),
      m_away(std::move(before)),
      m_awayMessages(m_away.messages),
      m_numbers(std::move(messageNumbers))
{
    // A held copy exists only when the OK changed the tags; otherwise Swap passes nullptr to
    // SwapTags.
    if (m_away.tags)
        m_awayTags.emplace(*m_away.tags, m_app.Tags());
    m_away.tags.reset();
    m_away.messages = {};
}

void CTagDatabaseCommand::redo()
{
    // The first redo is the OK already taken.
    if (!m_done) {
        m_done = true;
        return;
    }
    Swap();
}

void CTagDatabaseCommand::Swap()
{
    StartMarqueeSends();
    // If the tags cannot be swapped, nothing else is swapped either, so the project and the held
    // side stay matched.
    if (!SwapTags(m_awayTags ? &*m_awayTags : nullptr, m_app))
        return;
    CProjectOptions& options = m_app.Options();
    if (options.DefaultTagDataTypeWord() != m_away.firstDefault ||
        options.SecondDefaultTagDataTypeWord() != m_away.secondDefault) {
        // Trades the default words. For example, with 3 in the project and 1 held, the project
        // gets 1 and 3 is held.
        const std::uint32_t first = options.DefaultTagDataTypeWord();
        const std::uint32_t second = options.SecondDefaultTagDataTypeWord();
        options.SetDefaultTagDataType(m_away.firstDefault);
        options.SetSecondDefaultTagDataType(m_away.secondDefault);
        m_away.firstDefault = first;
        m_away.secondDefault = second;
        m_app.AttributesModified = true;
    }
    if (!m_numbers.empty()) {
        // The numbered messages are taken out, the held ones are put in their place, and the taken
        // ones become the held side.
        std::vector<CBZMsgList::PlacedMessage> taken = m_app.Messages().TakeByNumbers(m_numbers);
        m_app.Messages().PutBack(m_awayMessages.Unpack());
        m_awayMessages = CPackedMessages(taken);
        m_app.MessagesModified = true;
    }
    if (m_awayTags && m_app.GetEditMode() == EditMode::Online)
        NoteMarqueeSend(SendTagDatabaseOnline(m_app, m_parent));
    m_app.RefreshViews(true);
}
