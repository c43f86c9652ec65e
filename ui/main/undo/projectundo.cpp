#include "ui/main/undo/projectundo.h"

#include "app/corvelmarqueeapp.h"
#include "base/showmessage.h"
#include "ui/main/undo/heldtags.h"

bool CTagsStep::SwapTags(CHeldTags* held, CCorvelMarqueeApp& app)
{
    m_changedSince = held != nullptr && !held->SwapWith(app.Tags());
    if (held != nullptr && !m_changedSince)
        app.TagsModified = true;
    return !m_changedSince;
}

CProjectUndo::CProjectUndo(CCorvelMarqueeApp& app) : m_app(app)
{
    QObject::connect(&m_stack, &QUndoStack::cleanChanged, &m_stack, [this](bool clean) { OnCleanChanged(clean); });
}

// Commands are pushed after their change is made, so the flags they set are
// compared against what they were when the history last moved.
void CProjectUndo::Push(std::unique_ptr<QUndoCommand> command, bool changeMade)
{
    if (!changeMade)
        CheckUntrackedEdits();
    m_stack.push(command.release());
    ++m_moves;
    RememberFlags();
}

void CProjectUndo::Undo()
{
    if (m_stack.canUndo())
        Move(m_stack.command(m_stack.index() - 1), [this] { m_stack.undo(); });
}

void CProjectUndo::Redo()
{
    if (m_stack.canRedo())
        Move(m_stack.command(m_stack.index()), [this] { m_stack.redo(); });
}

void CProjectUndo::Move(const QUndoCommand* step, const std::function<void()>& move)
{
    CheckUntrackedEdits();
    const bool messages = m_app.MessagesModified, tags = m_app.TagsModified, attributes = m_app.AttributesModified;
    move();
    ++m_moves;
    const auto* tagsStep = dynamic_cast<const CTagsStep*>(step);
    if (tagsStep != nullptr && tagsStep->TagsChangedSince()) {
        // The step moved nothing: the project is as it was, whatever state the history reached.
        m_app.MessagesModified = messages;
        m_app.TagsModified = tags;
        m_app.AttributesModified = attributes;
    }
    RememberFlags();
    CheckStep(step);
}

void CProjectUndo::CheckStep(const QUndoCommand* step)
{
    const auto* tagsStep = dynamic_cast<const CTagsStep*>(step);
    const auto* marqueeStep = dynamic_cast<const CMarqueeStep*>(step);
    const bool tagsChanged = tagsStep != nullptr && tagsStep->TagsChangedSince();
    if (!tagsChanged && (marqueeStep == nullptr || !marqueeStep->MarqueeRefused()))
        return;
    const QString name = step->text();
    Clear();
    if (tagsChanged)
        ShowMessage(IDS_UNDO_TAGS_CHANGED_SINCE, MessageBoxType::IconWarning, name, name);
    else
        ShowMessage(IDS_UNDO_MARQUEE_DIFFERS, MessageBoxType::IconWarning, name);
}

void CProjectUndo::ClearAfterIrreversibleOnlineEdit(const QString& editName)
{
    Clear();
    ShowMessage(IDS_UNDO_NOT_ON_MARQUEE, MessageBoxType::IconInformation, editName);
}

void CProjectUndo::NoteUntrackedEdit()
{
    m_stack.resetClean();
}

void CProjectUndo::CheckUntrackedEdits()
{
    if ((m_app.MessagesModified && !m_messagesFlag) || (m_app.TagsModified && !m_tagsFlag) ||
        (m_app.AttributesModified && !m_attributesFlag))
        NoteUntrackedEdit();
}

void CProjectUndo::RememberFlags()
{
    m_messagesFlag = m_app.MessagesModified;
    m_tagsFlag = m_app.TagsModified;
    m_attributesFlag = m_app.AttributesModified;
}

QString CProjectUndo::UndoText() const
{
    return m_stack.canUndo() ? QStringLiteral("&Undo %1").arg(m_stack.undoText()) : QStringLiteral("&Undo");
}

QString CProjectUndo::RedoText() const
{
    return m_stack.canRedo() ? QStringLiteral("&Redo %1").arg(m_stack.redoText()) : QStringLiteral("&Redo");
}

void CProjectUndo::MarkSaved()
{
    m_stack.setClean();
    RememberFlags();
}

void CProjectUndo::Clear()
{
    // Clearing makes the empty history the clean state, which would clear the flags.
    const bool messages = m_app.MessagesModified, tags = m_app.TagsModified, attributes = m_app.AttributesModified;
    m_stack.clear();
    ++m_moves;
    m_app.MessagesModified = messages;
    m_app.TagsModified = tags;
    m_app.AttributesModified = attributes;
    // With unsaved edits left, no state of the new history is the saved one.
    if (m_app.AnyModified())
        m_stack.resetClean();
    RememberFlags();
}

// Each command sets the flag of what it changes; back at the saved state
// nothing differs from the files.
void CProjectUndo::OnCleanChanged(bool clean)
{
    if (clean)
        m_app.MessagesModified = m_app.TagsModified = m_app.AttributesModified = false;
}
