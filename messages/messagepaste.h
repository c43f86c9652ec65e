#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

class CBZMsg;
class CBZMsgList;

// What happens to a pasted message whose new number the project already has.
enum class PasteOverwriteMode {
    Confirm,  // "Confirm before overwritting": asked for each one
    Always,   // "Overwrite without confirmation"
    Never,    // "Do not overwrite"
};

// One clipboard message on its way into the project.
struct PasteEntry {
    std::uint16_t clipboardNumber = 0;
    // Wider than a message number, so that a start number far too high shows as such.
    long long newNumber = 0;
    bool selected = true;
};

// What a paste did.
struct PasteOutcome {
    int added = 0;
    int replaced = 0;
    // Not pasted: taken numbers kept, or a full list.
    int kept = 0;
    // Sent to the marquee and refused there (on-line editing only).
    int sendFailures = 0;
};

// The message paste: renumbers the messages of a clipboard list from a start
// number, keeping their gaps, and merges them into the project's list of the
// same kind by one of the three overwrite modes. No widgets: the dialog shows
// it, the command-line import runs it; questions and refusals go through
// ShowMessage.
class CMessagePaste {
public:
    // Sends one pasted message to the marquee while the editor is on-line;
    // false when it failed (the sender has reported why).
    using OnlineSender = std::function<bool(const CBZMsg& message, bool powerUp)>;

    CMessagePaste(const CBZMsgList& clipboard, bool powerUp);

    const std::vector<PasteEntry>& Entries() const { return m_entries; }
    bool PowerUp() const { return m_powerUp; }
    // Empty: every message keeps its number. A decimal number: the first
    // message gets it and the others keep their distance. Anything else
    // selects nothing.
    void SetStartText(const QString& text);
    const QString& StartText() const { return m_startText; }
    void SetOverwriteMode(PasteOverwriteMode mode) { m_mode = mode; }
    PasteOverwriteMode OverwriteMode() const { return m_mode; }
    // Set only while the editor edits on-line: every pasted message goes to the sign too.
    void SetOnlineSender(OnlineSender sender) { m_sender = std::move(sender); }

    // OK of the dialog. Refuses a start number that is not a number
    // (ERR_MSG_08) and one that puts a message outside the numbers of its
    // kind; then pastes. false, and the project's list untouched, when refused.
    bool Apply(CBZMsgList& target, PasteOutcome* outcome = nullptr);

    // The text block as the message editor shows it, on one line: data
    // commands as their labels, line ends as the paragraph mark.
    static QString EditorText(const QByteArray& body);

private:
    bool CheckNumbers() const;

    const CBZMsgList& m_clipboard;
    bool m_powerUp;
    std::vector<PasteEntry> m_entries;
    QString m_startText;
    PasteOverwriteMode m_mode = PasteOverwriteMode::Confirm;
    OnlineSender m_sender;
};
