#pragma once

#include <QUndoCommand>
#include <vector>

#include "messages/bzmsglist.h"
#include "messages/packedmessages.h"
#include "tags/tagdatabase.h"
#include "ui/main/undo/heldtags.h"
#include "ui/main/undo/projectundo.h"

class CCorvelMarqueeApp;
class QWidget;

// The tag database editor's OK: the tags, the default data types and the
// message limits its data type changes adjusted, as one step. It keeps the
// side the project is not on: the other database and those messages.
class CTagDatabaseCommand final : public QUndoCommand, public CMarqueeStep, public CTagsStep {
public:
    struct Side {
        std::optional<CTagDatabase> tags;  // none: the OK left the tags as they were
        // The options file's words, kept as they are: a value outside the
        // known types comes back unchanged.
        std::uint32_t firstDefault = DISCRETE;
        std::uint32_t secondDefault = DISCRETE;
        std::vector<CBZMsgList::PlacedMessage> messages;
    };

    // Made after the OK: before is the project as it was; messageNumbers the
    // messages whose limits the OK may have adjusted.
    CTagDatabaseCommand(CCorvelMarqueeApp& app, QWidget* parent, Side before, std::vector<std::uint16_t> messageNumbers);

    void redo() override;
    void undo() override { Swap(); }

private:
    void Swap();

    CCorvelMarqueeApp& m_app;
    QWidget* m_parent;
    Side m_away;  // its tags and messages are held packed below
    std::optional<CHeldTags> m_awayTags;
    CPackedMessages m_awayMessages;
    std::vector<std::uint16_t> m_numbers;
    bool m_done = false;
};
