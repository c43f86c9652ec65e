/*
 * Undoes and redoes deleting messages by number, holding only the removed messages and their
 * places, packed. redo takes them from the chosen list and undo puts them back. On-line, undo
 * resends each message, and every redo after the first deletes on the marquee, noting any send the
 * marquee refused.
 */
#include "ui/main/undo/messagedeletecommand.h"

#include "app/corvelmarqueeapp.h"
#include "ui/marquee/onlineeditdialogs.h"

QString DeleteMessagesText(std::size_t count)
{
    // One gives the singular; 300 gives "Delete 300 Messages".
    return count == 1 ? QStringLiteral("Delete 1 Message") : QStringLiteral("Delete %1 Messages").arg(count);
}

CMessageDeleteCommand::CMessageDeleteCommand(CCorvelMarqueeApp& app, QWidget* parent, bool powerUp,
                                             std::vector<std::uint16_t> numbers, std::function<void()> changed)
    : QUndoCommand(DeleteMessagesText(numbers.size())),
      m_app(app),
      m_parent(parent),
      m_powerUp(powerUp),
      m_numbers(std::move(numbers)),
      m_changed(std::move(changed))
{
}

CBZMsgList& CMessageDeleteCommand::List() const
{
    return m_powerUp ? m_app.PowerUpMessages() : m_app.Messages();
}

bool CMessageDeleteCommand::Online() const
{
    return m_app.GetEditMode() == EditMode::Online;
}

void CMessageDeleteCommand::redo()
{
    StartMarqueeSends();
    std::vector<std::uint16_t> numbers = m_numbers;
    // On-line the list mirrors the marquee: what it keeps stays in the list too.
    if (m_done && Online()) {
        const std::vector<quint16> deleted = DeleteMessagesOnline(m_app, m_parent, {numbers.begin(), numbers.end()}, m_powerUp);
        NoteMarqueeSend(deleted.size() == numbers.size());
        numbers.assign(deleted.begin(), deleted.end());
    }
    // Set after the check, so only the first redo skips the marquee.
    m_done = true;
    m_taken = CPackedMessages(List().TakeByNumbers(numbers));
    m_app.MessagesModified = true;
    if (m_changed)
        m_changed();
}

void CMessageDeleteCommand::undo()
{
    StartMarqueeSends();
    std::vector<CBZMsgList::PlacedMessage> taken = m_taken.Unpack();
    // Emptied after unpacking; the next redo packs the taken messages again.
    m_taken = {};
    if (Online())
        for (const CBZMsgList::PlacedMessage& placed : taken)
            NoteMarqueeSend(SendMessageOnline(m_app, m_parent, placed.message, m_powerUp));
    List().PutBack(std::move(taken));
    m_app.MessagesModified = true;
    if (m_changed)
        m_changed();
}
