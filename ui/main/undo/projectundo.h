#pragma once

#include <QUndoStack>
#include <cstdint>
#include <functional>
#include <memory>

class CCorvelMarqueeApp;
class CHeldTags;
class QUndoCommand;

// A step whose undo and redo go to the marquee when on-line. One the marquee
// did not wholly take leaves the project and the marquee apart from the
// history, which is then cleared.
class CMarqueeStep {
public:
    virtual ~CMarqueeStep() = default;
    bool MarqueeRefused() const { return m_refused; }

protected:
    // Each undo or redo starts clean and notes every send that failed.
    void StartMarqueeSends() { m_refused = false; }
    void NoteMarqueeSend(bool taken) { m_refused = m_refused || !taken; }

private:
    bool m_refused = false;
};

// A step that puts a whole tag database back. When an edit the history does
// not hold changed the tags since, the step refuses rather than lose it, and
// the history, which no longer leads back to the project, is cleared.
class CTagsStep {
public:
    virtual ~CTagsStep() = default;
    bool TagsChangedSince() const { return m_changedSince; }

protected:
    // Puts the held tags in place of the project's (none held: nothing to
    // do). false, and nothing moved, when the tags changed since.
    bool SwapTags(CHeldTags* held, CCorvelMarqueeApp& app);

private:
    bool m_changedSince = false;
};

// The edits of the open project that can be taken back, newest last. Where
// the history comes back to the state last saved, the project's modified
// flags come back to what they were then, so closing asks no question.
class CProjectUndo final {
public:
    explicit CProjectUndo(CCorvelMarqueeApp& app);
    CProjectUndo(const CProjectUndo&) = delete;
    CProjectUndo& operator=(const CProjectUndo&) = delete;

    // Does the command and keeps it for Undo. changeMade: the change was made
    // before (its first redo does nothing), so the flags it set are its own.
    void Push(std::unique_ptr<QUndoCommand> command, bool changeMade = false);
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
    // The project was changed by an edit the history does not hold: no state
    // of the history is the saved one any more.
    void NoteUntrackedEdit();
    // On-line, after an edit the marquee cannot take back: the history would
    // undo the project away from the marquee, so it goes, with a note naming the edit.
    void ClearAfterIrreversibleOnlineEdit(const QString& editName);
    QUndoStack& Stack() { return m_stack; }
    // Counts every move of the history (a step pushed, undone or redone, the
    // history cleared): a caller that ran an edit tells by it whether the
    // edit was taken in.
    std::uint64_t Moves() const { return m_moves; }

private:
    void OnCleanChanged(bool clean);
    // A flag set since the history last moved was set by an untracked edit.
    void CheckUntrackedEdits();
    void RememberFlags();
    // Undoes or redoes step with move; the flags follow what the step did.
    void Move(const QUndoCommand* step, const std::function<void()>& move);
    // After the step was undone or redone: one the marquee refused, or one
    // that found the tags changed outside the history, ends the history.
    void CheckStep(const QUndoCommand* step);

    CCorvelMarqueeApp& m_app;
    QUndoStack m_stack;
    bool m_messagesFlag = false;
    bool m_tagsFlag = false;
    bool m_attributesFlag = false;
    std::uint64_t m_moves = 0;
};
