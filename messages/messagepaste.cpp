/*
 * Renumbers the messages of a clipboard list and merges them into a target list. The constructor
 * makes one PasteEntry per clipboard message, in list order, keeping its number and selected.
 * SetStartText recomputes every entry's new number. Apply checks the start text and the selected
 * numbers, then walks the clipboard and the entries side by side, adding, replacing or keeping
 * each message and counting what happened. The clipboard is held by reference, so it must outlive
 * the paste and keep its messages from construction to Apply.
 */
#include "messages/messagepaste.h"

#include <algorithm>
#include <optional>

#include "base/showmessage.h"
#include "messages/bzmsglist.h"
#include "messages/messagefieldtext.h"
#include "messages/textbody.h"

namespace {

// The start number as typed: decimal digits only, and a number a long long holds.
std::optional<long long> ParseStartNumber(const QString& trimmed)
{
    // Empty text, a sign or any other character makes digitsOnly false, so ok stays false and the
    // result is nullopt; too many digits for a long long also leave ok false.
    const bool digitsOnly = !trimmed.isEmpty() && std::all_of(trimmed.begin(), trimmed.end(), [](QChar c) {
        return c >= QLatin1Char('0') && c <= QLatin1Char('9');
    });
    bool ok = false;
    const long long start = digitsOnly ? trimmed.toLongLong(&ok, 10) : 0;
    return ok ? std::optional<long long>(start) : std::nullopt;
}

}  // namespace

CMessagePaste::CMessagePaste(const CBZMsgList& clipboard, bool powerUp) : m_clipboard(clipboard), m_powerUp(powerUp)
{
    m_entries.reserve(std::size_t(clipboard.Count()));
    for (const CBZMsg& message : clipboard.Messages())
        m_entries.push_back({message.number, message.number, true});
}

void CMessagePaste::SetStartText(const QString& text)
{
    m_startText = text;
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        for (PasteEntry& entry : m_entries)
            entry = {entry.clipboardNumber, entry.clipboardNumber, true};
        return;
    }
    const std::optional<long long> start = ParseStartNumber(trimmed);
    if (!start) {
        for (PasteEntry& entry : m_entries)
            entry = {entry.clipboardNumber, entry.clipboardNumber, false};
        return;
    }
    // Offsets are taken from the first entry, not the lowest number: clipboard numbers 10, 12, 15
    // with start 100 become 100, 102, 105. An entry numbered below the first gets a lower new
    // number, possibly negative, which CheckNumbers then refuses.
    const long long first = m_entries.empty() ? 0 : m_entries.front().clipboardNumber;
    for (PasteEntry& entry : m_entries)
        entry = {entry.clipboardNumber, entry.clipboardNumber - first + *start, true};
}

bool CMessagePaste::CheckNumbers() const
{
    // Only the first selected entry out of range is reported. The clamp keeps a far too high or
    // low new number inside an int for the message, so 5000000000000 shows as 99999999.
    const int highest = m_powerUp ? kMaxPowerUpMessageNumber : kMaxMessageNumber;
    for (const PasteEntry& entry : m_entries) {
        if (entry.selected && !IsAllowedMessageNumber(entry.newNumber, m_powerUp)) {
            ShowMessage(IDS_PASTE_NUMBER_OUT_OF_RANGE, MessageBoxType::IconError, int(entry.clipboardNumber),
                        int(std::clamp<long long>(entry.newNumber, -99999999, 99999999)), highest);
            return false;
        }
    }
    return true;
}

bool CMessagePaste::Apply(CBZMsgList& target, PasteOutcome* outcome)
{
    PasteOutcome done;
    // Only text ParseStartNumber accepts gets past here; every refusal returns before target or
    // outcome is touched.
    if (!ParseStartNumber(m_startText.trimmed())) {
        ShowMessage(IDS_ERR_MSG_08_INCORRECT_MESSAGE_NUMBER, MessageBoxType::IconError);
        return false;
    }
    if (!CheckNumbers())
        return false;

    const auto send = [this, &done](const CBZMsg& message) {
        if (m_sender && !m_sender(message, m_powerUp))
            ++done.sendFailures;
    };
    // index walks m_entries in step with the clipboard's messages, relying on the constructor's
    // one entry per message in the same order.
    std::size_t index = 0;
    for (const CBZMsg& source : m_clipboard.Messages()) {
        const PasteEntry& entry = m_entries[index++];
        if (!entry.selected)
            continue;
        CBZMsg message = source;
        message.number = std::uint16_t(entry.newNumber);
        if (!target.FindByNumber(message.number)) {
            if (target.Add(message)) {
                ++done.added;
                send(message);
            } else {
                ++done.kept;
            }
            continue;
        }
        // Never leaves replace false, so the taken number is kept; Confirm asks with the number
        // and both texts in editor form, and only Yes replaces.
        bool replace = m_mode == PasteOverwriteMode::Always;
        if (m_mode == PasteOverwriteMode::Confirm) {
            const CBZMsg stored = target.GetCopyByNumber(message.number);
            replace = ShowMessage(IDS_ASK_REPLACE_MESSAGE, MessageBoxType::YesNo | MessageBoxType::IconQuestion,
                                  int(message.number), EditorText(stored.activeText.Text()),
                                  EditorText(message.activeText.Text())) == MessageBoxButton::Yes;
        }
        if (!replace) {
            ++done.kept;
            continue;
        }
        target.ReplaceByNumber(message);
        ++done.replaced;
        send(message);
    }
    if (outcome)
        *outcome = done;
    return true;
}

QString CMessagePaste::EditorText(const QByteArray& body)
{
    QString text;
    // Character and reserved-position items with value 0 add nothing, and size, colour and blink
    // items are dropped, so only visible text, paragraph marks and known labels remain.
    for (const BodyItem& item : SplitBody(body)) {
        switch (item.kind) {
        case BodyItem::Character:
        case BodyItem::ReservedPosition:
            if (item.value != 0)
                text += QChar(char16_t(item.value));
            break;
        case BodyItem::LineEnd:
            text += QChar(char16_t(0xB6));
            break;
        case BodyItem::Data: {
            const QByteArray command = body.mid(item.position, item.length);
            const auto code = command.size() > 2 ? std::uint8_t(command[2]) : std::uint8_t(0);
            // Labels of commands the editor knows; any other stays out rather than raise its box here.
            if (code >= CODE_DISCRETE_TAG && code <= CODE_SLAVE_STRING)
                text += EmbeddedDataLabel(command);
            break;
        }
        case BodyItem::Size:
        case BodyItem::Colour:
        case BodyItem::Blink:
            break;
        }
    }
    return text;
}
