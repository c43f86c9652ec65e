#pragma once

#include <QUndoCommand>

class CCorvelMarqueeApp;

// "Tag Name As Address" switched over in the open project; the option is
// saved with the project.
class CTagNameAsAddressCommand final : public QUndoCommand {
public:
    explicit CTagNameAsAddressCommand(CCorvelMarqueeApp& app);

    void redo() override { Toggle(); }
    void undo() override { Toggle(); }

private:
    void Toggle();

    CCorvelMarqueeApp& m_app;
};
