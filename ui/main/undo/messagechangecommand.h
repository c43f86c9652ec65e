#pragma once

#include <QUndoCommand>
#include <functional>
#include <vector>

#include "messages/bzmsglist.h"
#include "messages/packedmessages.h"
#include "ui/main/undo/projectundo.h"

class CCorvelMarqueeApp;
class QWidget;

// A change to some messages of one of the project's lists: added, replaced
// or both (the message editor, a paste, an import). It keeps those messages
// as they were on the side the list is not on, and the places they had,
// packed.
class CMessageChangeCommand final : public QUndoCommand, public CMarqueeStep {
public:
    // Made after the change: numbers are every number it touched, before
    // what the list held of them first (CBZMsgList::CopyByNumbers). On-line
    // the change itself was sent already; undo and redo send theirs.
    CMessageChangeCommand(const QString& text, CCorvelMarqueeApp& app, QWidget* parent, bool powerUp,
                          std::vector<std::uint16_t> numbers, std::vector<CBZMsgList::PlacedMessage> before,
                          std::function<void()> changed);

    void redo() override;
    void undo() override;

private:
    // Takes the list's side out, puts the held side in, and holds what came out.
    void Swap();
    CBZMsgList& List() const;

    CCorvelMarqueeApp& m_app;
    QWidget* m_parent;
    bool m_powerUp;
    std::vector<std::uint16_t> m_numbers;
    CPackedMessages m_away;
    std::function<void()> m_changed;
    bool m_done = false;
};
