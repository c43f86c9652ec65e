#pragma once

#include <QUndoCommand>
#include <functional>
#include <vector>

#include "messages/bzmsglist.h"
#include "messages/packedmessages.h"
#include "ui/main/undo/projectundo.h"

class CCorvelMarqueeApp;
class QWidget;

// Deleting messages from one of the project's lists. It keeps only the
// deleted messages and the places they had, packed.
class CMessageDeleteCommand final : public QUndoCommand, public CMarqueeStep {
public:
    // numbers: already deleted on the marquee when on-line; the first redo
    // removes them from the list only. changed: the views follow the list.
    CMessageDeleteCommand(CCorvelMarqueeApp& app, QWidget* parent, bool powerUp, std::vector<std::uint16_t> numbers,
                          std::function<void()> changed);

    void redo() override;
    void undo() override;

private:
    CBZMsgList& List() const;
    bool Online() const;

    CCorvelMarqueeApp& m_app;
    QWidget* m_parent;
    bool m_powerUp;
    std::vector<std::uint16_t> m_numbers;
    CPackedMessages m_taken;
    std::function<void()> m_changed;
    bool m_done = false;
};

// "Delete 300 Messages".
QString DeleteMessagesText(std::size_t count);
