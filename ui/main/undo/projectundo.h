#pragma once

#include <QUndoStack>
#include <memory>

class CCorvelMarqueeApp;
class QUndoCommand;

// The edits of the open project that can be taken back, newest last. Where
// the history comes back to the state last saved, the project's modified
// flags come back to what they were then, so closing asks no question.
class CProjectUndo final {
public:
    explicit CProjectUndo(CCorvelMarqueeApp& app);
    CProjectUndo(const CProjectUndo&) = delete;
    CProjectUndo& operator=(const CProjectUndo&) = delete;

    // Does the command and keeps it for Undo.
    void Push(std::unique_ptr<QUndoCommand> command);
    void Undo();
    void Redo();
    bool CanUndo() const { return m_stack.canUndo(); }
    bool CanRedo() const { return m_stack.canRedo(); }
    // "Undo Delete 3 Messages"; just "Undo" when there is nothing to undo.
    QString UndoText() const;
    QString RedoText() const;
    // The project was saved: this is the state the flags are clear in.
    void MarkSaved();
    // The project closed or another opened: nothing left to take back.
    void Clear();
    QUndoStack& Stack() { return m_stack; }

private:
    void OnCleanChanged(bool clean);

    CCorvelMarqueeApp& m_app;
    QUndoStack m_stack;
};
