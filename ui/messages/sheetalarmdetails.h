#pragma once

#include <QDialog>
#include <functional>
#include <memory>
#include <optional>

#include "messages/bzmsg.h"
#include "ui/main/textformattarget.h"

class CBZMsgList;
class CCorvelMarqueeApp;
class CMainFrame;
class CProjectUndo;
class CPageActiveText;
class CPageMsgAttributes;
class QPushButton;
class QTabWidget;
namespace Ui {
class CSheetAlarmDetails;
}

// The message editor: adds or edits one message of the ordinary or the
// power-up list on a copy, and writes it back only on apply.
class CSheetAlarmDetails final : public QDialog, public CTextFormatTarget {
    Q_OBJECT
public:
    CSheetAlarmDetails(CCorvelMarqueeApp& app, bool powerUp, QWidget* parent = nullptr);
    ~CSheetAlarmDetails() override;

    // Edits message number when it exists, else adds a new one: number, or the
    // first free number when none is given or it is above the limit.
    void OpenFor(std::optional<int> number);
    // Validates every page and writes the message into its list; false keeps
    // the sheet as it is, with the focus on the failing field.
    bool Apply();
    // Asks to apply a modified message first; false when the user stays.
    bool GoPrevious();
    bool GoNext();
    void Preview();

    bool IsAdding() const { return m_adding; }
    bool IsPowerUp() const { return m_powerUp; }
    // The message as the pages show it now.
    CBZMsg Collected() const;
    bool IsModified() const;
    bool AppliedAny() const { return m_appliedAny; }

    // Where the preview is shown; until set, "Preview" only asks about changes.
    void SetPreviewHandler(std::function<void(const CBZMsg&, bool powerUp)> handler) { m_preview = std::move(handler); }
    // Called with the number of the message moved to, so the main list selects it.
    void SetMoveHandler(std::function<void(int)> handler) { m_moved = std::move(handler); }
    // Called after every successful apply.
    void SetAppliedHandler(std::function<void()> handler) { m_applied = std::move(handler); }
    // Where each apply is kept for Undo; none: applies are final. changed
    // refreshes the views when an apply is undone or redone.
    void SetUndo(CProjectUndo* undo, std::function<void()> changed)
    {
        m_undo = undo;
        m_undoChanged = std::move(changed);
    }
    // In on-line editing, sends the applied message to the marquee (the progress
    // window by default); false when it could not.
    void SetOnlineSender(std::function<bool(const CBZMsg&, bool powerUp)> sender) { m_online = std::move(sender); }
    // The main window whose formatting commands follow the text pages.
    void SetMainFrame(CMainFrame* frame);

    CPageMsgAttributes& AttributesPage() const { return *m_attributes; }
    CPageActiveText& ActiveTextPage() const { return *m_active; }
    // None for power-up messages.
    CPageActiveText* InactiveTextPage() const { return m_inactive; }
    QTabWidget& Tabs() const;
    QPushButton& OkButton() const;
    QPushButton& CancelButton() const;
    QPushButton& PreviousButton() const;
    QPushButton& NextButton() const;
    QPushButton& PreviewButton() const;

    // The text page the formatting commands go to, none while no text page is shown.
    CPageActiveText* FormatPage() const;
    bool ColourAndSizeAllowed() const override;
    bool BlinkAndFieldAllowed() const override;
    void ApplyFormatCommand(MainCommand id) override;

protected:
    void reject() override;

private:
    CBZMsgList& List() const;
    int Limit() const;
    void Load(const CBZMsg& message, bool adding);
    void ShowTitle();
    void OnInactiveTextChanged(bool used);
    void UpdateFormatSwitches();
    // Yes applies, No goes on, Cancel stays; true when the caller may go on.
    bool AskToApply();
    bool Move(int step);
    void BuildFormatBar();

    std::unique_ptr<Ui::CSheetAlarmDetails> m_ui;
    CCorvelMarqueeApp& m_app;
    bool m_powerUp;
    CPageMsgAttributes* m_attributes;
    CPageActiveText* m_active;
    CPageActiveText* m_inactive = nullptr;
    CBZMsg m_working;
    // The message as the pages showed it when loaded, to tell a modified one.
    CBZMsg m_loaded;
    bool m_adding = true;
    bool m_appliedAny = false;
    CMainFrame* m_frame = nullptr;
    std::function<void(const CBZMsg&, bool)> m_preview;
    std::function<void(int)> m_moved;
    std::function<void()> m_applied;
    CProjectUndo* m_undo = nullptr;
    std::function<void()> m_undoChanged;
    std::function<bool(const CBZMsg&, bool)> m_online;
};
