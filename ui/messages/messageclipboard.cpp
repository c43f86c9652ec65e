/*
 * Puts copied messages on the system clipboard as tab-separated text with a header row, marked
 * with this process's id, and reads back rows that other programs left there. Any copy carrying
 * this process's id counts as its own, so paste then uses the in-process clipboard lists instead
 * of re-reading the text. Without a GUI clipboard both paths return early.
 */
#include "ui/messages/messageclipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "app/corvelmarqueeapp.h"
#include "messages/kldproexcelutil.h"
#include "messages/messagetextrows.h"

namespace {

// Marks the editor's own copy: the messages are in this process's clipboard
// lists whole. Another editor reads the rows like any program's.
const QString kOwnCopyFormat = QStringLiteral("application/x-vellix-messages");

// The mark is the process id and the kind; for example, process 4321 copying power-up messages
// writes "4321:power-up".
QByteArray OwnCopyMark(bool powerUp)
{
    return QByteArray::number(QCoreApplication::applicationPid()) + (powerUp ? ":power-up" : ":messages");
}

bool IsOwnCopy(const QMimeData& data)
{
    // Only the id and its colon are compared, so a copy of either kind from this process counts as
    // its own.
    return data.hasFormat(kOwnCopyFormat) &&
           data.data(kOwnCopyFormat).startsWith(QByteArray::number(QCoreApplication::applicationPid()) + ':');
}

QClipboard* SystemClipboard()
{
    // A plain QCoreApplication has no clipboard, so callers get nullptr.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr;
}

}  // namespace

void PutMessagesOnSystemClipboard(CCorvelMarqueeApp& app, const CBZMsgList& messages, bool powerUp)
{
    QClipboard* clipboard = SystemClipboard();
    if (clipboard == nullptr)
        return;
    const CMessageRowCodec codec(app.Tags(), app.Groups().Names(), app.IsNetworkAddressing(), powerUp);
    std::vector<QStringList> rows;
    rows.reserve(std::size_t(messages.Count()) + 1);
    rows.push_back(codec.Headers());
    for (const CBZMsg& message : messages.Messages())
        rows.push_back(codec.Row(message));
    auto data = std::make_unique<QMimeData>();
    data->setText(TabSeparatedText(rows));
    data->setData(kOwnCopyFormat, OwnCopyMark(powerUp));
    clipboard->setMimeData(data.release());
}

std::optional<std::vector<QStringList>> ForeignMessageRows()
{
    QClipboard* clipboard = SystemClipboard();
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    if (data == nullptr || IsOwnCopy(*data) || !data->hasText())
        return std::nullopt;
    std::vector<QStringList> rows = SplitTabSeparatedText(data->text());
    // Header rows and single-cell rows do not count, and text with no other row is not taken as
    // messages.
    const bool anyMessage = std::any_of(rows.begin(), rows.end(), [](const QStringList& row) {
        return row.size() > 1 && !CMessageRowCodec::IsHeaderRow(row);
    });
    if (!anyMessage)
        return std::nullopt;
    return rows;
}

bool CanPasteMessages(CCorvelMarqueeApp& app, bool powerUp)
{
    const CBZMsgList& clipboard = powerUp ? app.PowerUpClipboard() : app.MessageClipboard();
    return clipboard.Count() > 0 || ForeignMessageRows().has_value();
}
