#pragma once

#include <QUndoCommand>

#include "tags/plcdriverstate.h"
#include "tags/tagdatabase.h"
#include "ui/main/undo/heldtags.h"
#include "ui/main/undo/projectundo.h"

class CCorvelMarqueeApp;

// "Select PLC...": the PLCs of the project changed and their tags converted,
// as one step. It keeps the side the project is not on: both PLCs' drivers
// and attribute files, and the tag database.
class CPlcChangeCommand final : public QUndoCommand, public CTagsStep {
public:
    struct State {
        CPlcDriverState drivers;
        CTagDatabase tags;
    };
    // The project's side, taken before the change.
    static State Take(CCorvelMarqueeApp& app);

    // Made after the change: before is the project as it was.
    CPlcChangeCommand(CCorvelMarqueeApp& app, State before);

    void redo() override;
    void undo() override { Swap(); }

private:
    void Swap();

    CCorvelMarqueeApp& m_app;
    CPlcDriverState m_awayDrivers;
    CHeldTags m_awayTags;
    bool m_done = false;
};
