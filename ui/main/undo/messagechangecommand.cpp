/*
 * Undoes and redoes a change to some messages of one list by swapping the list's current messages
 * for those numbers with a packed copy of the other side. The first redo does nothing because the
 * change is made before the command is pushed. On-line, each swap first brings the marquee to the
 * incoming side and notes any send it did not take.
 */
#include "ui/main/undo/messagechangecommand.h"

#include <algorithm>

#include "app/corvelmarqueeapp.h"
#include "ui/marquee/onlineeditdialogs.h"

CMessageChangeCommand::CMessageChangeCommand(const QString& text, CCorvelMarqueeApp& app, QWidget* parent,
                                             bool powerUp, std::vector<std::uint16_t> numbers,
                                             std::vector<CBZMsgList::PlacedMessage> before,
                                             std::function<void()> changed)
    : QUndoCommand(text),
      m_app(app),
      m_parent(parent),
      m_powerUp(powerUp),
      m_numbers(std::move(numbers)),
      m_away(before),
      m_changed(std::move(changed))
{
}

CBZMsgList& CMessageChangeCommand::List() const
{
    return m_powerUp ? m_app.PowerUpMessages() : m_app.Messages();
}

void CMessageChangeCommand::Swap()
{
    StartMarqueeSends();
    std::vector<CBZMsgList::PlacedMessage> other = m_away.Unpack();
    // Emptied once unpacked; it is filled again at the end with the side taken out of the list.
    m_away = {};
    if (m_app.GetEditMode() == EditMode::Online) {
        // The marquee follows: what the other side lacks goes, the rest is sent.
        std::vector<quint16> gone;
        // Example: numbers {4, 7} while the incoming side holds only message 4, so 7 is deleted
        // from the marquee and 4 is sent.
        for (const std::uint16_t number : m_numbers)
            if (std::ranges::none_of(other, [number](const auto& placed) { return placed.message.number == number; }))
                gone.push_back(number);
        if (!gone.empty())
            NoteMarqueeSend(DeleteMessagesOnline(m_app, m_parent, gone, m_powerUp).size() == gone.size());
        for (const CBZMsgList::PlacedMessage& placed : other)
            NoteMarqueeSend(SendMessageOnline(m_app, m_parent, placed.message, m_powerUp));
    }
    // The list's current messages for these numbers come out before the incoming ones are put back
    // at their held places.
    std::vector<CBZMsgList::PlacedMessage> taken = List().TakeByNumbers(m_numbers);
    List().PutBack(std::move(other));
    m_away = CPackedMessages(taken);
    m_app.MessagesModified = true;
    if (m_changed)
        m_changed();
}

void CMessageChangeCommand::redo()
{
    // The first redo is the change already made.
    if (!m_done) {
        m_done = true;
        return;
    }
    Swap();
}

void CMessageChangeCommand::undo()
{
    Swap();
}
