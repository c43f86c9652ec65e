#include "ui/main/undo/plcchangecommand.h"

#include <utility>

#include "app/corvelmarqueeapp.h"

CPlcChangeCommand::State CPlcChangeCommand::Take(CCorvelMarqueeApp& app)
{
    app.PlcDrivers().SetProjectPath(app.CurrentProjectPath());
    return {CPlcDriverState::Take(app.PlcDrivers()), app.Tags()};
}

CPlcChangeCommand::CPlcChangeCommand(CCorvelMarqueeApp& app, State before)
    : QUndoCommand(QStringLiteral("Select PLC")),
      m_app(app),
      m_awayDrivers(std::move(before.drivers)),
      m_awayTags(before.tags, app.Tags())
{
}

void CPlcChangeCommand::redo()
{
    // The first redo is the change already made.
    if (!m_done) {
        m_done = true;
        return;
    }
    Swap();
}

void CPlcChangeCommand::Swap()
{
    // The tags first: refused, nothing of the step moves.
    if (!SwapTags(&m_awayTags, m_app))
        return;
    CPlcDriverManager& drivers = m_app.PlcDrivers();
    drivers.SetProjectPath(m_app.CurrentProjectPath());
    CPlcDriverState current = CPlcDriverState::Take(drivers);
    m_awayDrivers.Restore(drivers);
    m_awayDrivers = std::move(current);
    // The tags name their PLCs in the tag file's header, so the change is saved with them.
    m_app.TagsModified = true;
    m_app.RefreshViews(true);
}
