// Messages on the marquee: writing, reading, deleting and listing them.
#include <QFile>
#include <algorithm>

#include "app/corvelmarqueeapp.h"
#include "base/messageids.h"
#include "base/showmessage.h"
#include "comm/comminterface.h"
#include "drivers/api/littleendian.h"
#include "messages/bzmsg.h"
#include "messages/bzmsglist.h"
#include "platform/bigendian.h"
#include "platform/textprogressctrl.h"
#include "tags/tagdatabase.h"

namespace {

constexpr quint8 kWriteMessage = 48;
constexpr quint8 kReadMessage = 49;
constexpr quint8 kDeleteMessage = 50;
constexpr quint8 kListMessages = 53;
// This is the largest reply accepted for the image of one message.
constexpr quint32 kReadMessageCapacity = 512000;
constexpr quint32 kListCapacity = 131072;
// The first 3 bytes of a message record hold its length as a 24-bit value, and that length
// includes those 3 bytes.
constexpr qsizetype kRecordLengthSize = 3;
// Power-up numbers run from just above kPowerUpNumberOffset up to that offset plus
// kMaxPowerUpMessageNumber.
constexpr quint16 kFirstPowerUpNumber = kPowerUpNumberOffset + 1;
constexpr quint16 kLastPowerUpNumber = kPowerUpNumberOffset + kMaxPowerUpMessageNumber;

// Message numbers travel big-endian: 300 becomes the bytes 0x01 0x2C.
QByteArray Be16(quint16 value)
{
    QByteArray bytes;
    AppendBE16(bytes, value);
    return bytes;
}

// This is false when there is no application object.
bool NetworkAddressing()
{
    const CCorvelMarqueeApp* app = CCorvelMarqueeApp::Instance();
    return app && app->IsNetworkAddressing();
}

}  // namespace

bool CCommInterface::WriteMessage(const CBZMsg& message, bool powerUp, const CTagDatabase& tags)
{
    // A record that cannot be built returns false before anything is sent, and no box is shown
    // here.
    const std::optional<QByteArray> record = message.BuildRecord(
        true, MessageRecordContext::For(message, tags, NetworkAddressing()));
    if (!record)
        return false;
    // Power-up messages share the marquee's numbering above the ordinary ones.
    const quint16 screenId = powerUp ? quint16(message.number + kPowerUpNumberOffset) : message.number;
    // The screen ID is set on the connection only for this one exchange. It goes back to 0 whether
    // or not the write succeeded, so later commands do not carry it.
    m_connection.SetScreenID(screenId);
    m_expectedBytes = quint32(record->size());
    const bool written = Exchange(kWriteMessage, *record);
    m_connection.SetScreenID(0);
    return written;
}

std::optional<QByteArray> CCommInterface::ReadMessage(quint16 number)
{
    QByteArray reply;
    if (!Exchange(kReadMessage, Be16(number), kReadMessageCapacity, &reply))
        return std::nullopt;
    // The record names its own length; a shorter reply would shift every
    // record after it in the list's file.
    const qsizetype length = reply.size() < kRecordLengthSize ? 0 : qsizetype(U24At(reply, 0));
    if (length < kRecordLengthSize || length > reply.size()) {
        ShowMessage(IDS_MESSAGE_REPLY_CUT_SHORT, MessageBoxType::Ok | MessageBoxType::IconError, int(number),
                    int(reply.size()), int(std::max(length, qsizetype(kRecordLengthSize))));
        return std::nullopt;
    }
    reply.truncate(length);
    return reply;
}

bool CCommInterface::DeleteMessage(quint16 number)
{
    if (Exchange(kDeleteMessage, Be16(number)))
        return true;
    ShowMessage(IDS_ERR_C12_UNABLE_TO_DELETE_MESSAGE, MessageBoxType::Ok | MessageBoxType::IconError);
    return false;
}

std::optional<std::vector<quint16>> CCommInterface::ListMessages(bool powerUp)
{
    const quint16 first = powerUp ? kFirstPowerUpNumber : 1;
    const quint16 last = powerUp ? kLastPowerUpNumber : kMaxMessageNumber;
    // Titles only: the list needs the numbers, not the bodies.
    m_connection.m_byImageKind = quint8(m_connection.GetImageTitleBit() | 1);
    QByteArray reply;
    // The request is 4 bytes: the first number, then the last number. For ordinary messages these
    // are 1 and kMaxMessageNumber.
    const bool read = Exchange(kListMessages, Be16(first) + Be16(last), kListCapacity, &reply);
    m_connection.m_byImageKind = 0;
    if (!read)
        return std::nullopt;
    // Each number in the reply takes 2 bytes, so a reply of odd length cannot be split into
    // numbers.
    if (reply.size() % 2 != 0) {
        ShowMessage(IDS_MESSAGE_LIST_REPLY_DAMAGED, MessageBoxType::Ok | MessageBoxType::IconError, int(reply.size()));
        return std::nullopt;
    }
    std::vector<quint16> numbers;
    numbers.reserve(std::size_t(reply.size() / 2));
    // For example, the reply 00 01 00 07 gives the numbers {1, 7}.
    for (qsizetype i = 0; i < reply.size(); i += 2)
        numbers.push_back(BE16At(reply, i));
    return numbers;
}

bool CCommInterface::WriteMessages(const CBZMsgList& messages, bool powerUp, const CTagDatabase& tags)
{
    const int count = messages.Count();
    // An empty list succeeds without touching the bar or the connection.
    if (count == 0)
        return true;
    // While the hold lasts, WriteMessage's single command leaves the bar alone; this loop moves
    // the bar once per message instead.
    const BarHold hold(*this);
    if (m_progress) {
        m_progress->SetRange(0, 100);
        m_progress->SetPos(0);
    }
    const char* step = powerUp ? "Writing Power-Up Messages" : "Writing Message ";
    for (int i = 1; i <= count; ++i) {
        ShowStatus(QString::asprintf("%s %d/%d...", step, i, count));
        // The first message that fails ends the loop, and the messages after it are not sent. The
        // C57 box (power-up) or the C53 box is shown on top of whatever the command itself
        // reported.
        if (!WriteMessage(messages.At(i - 1), powerUp, tags)) {
            ShowMessage(powerUp ? IDS_ERR_C57_SENDING_POWERUP_MESSAGES : IDS_ERR_C53_SENDING_MESSAGES,
                        MessageBoxType::Ok | MessageBoxType::IconError);
            return false;
        }
        // With 3 messages, the bar reads 33, 66 and then 100.
        SetBarPercent(i * 100 / count);
    }
    if (m_progress)
        m_progress->SetWindowText(CTextProgressCtrl::PercentText(100));
    return true;
}

bool CCommInterface::ReadMessages(bool powerUp, const QString& path)
{
    QFile file(path);
    // The file is emptied before anything is read, so a failed read leaves it empty or holding
    // only the images read so far.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        ShowMessage(IDS_ERR_M19_UNABLE_TO_OPEN_FILE, MessageBoxType::Ok | MessageBoxType::IconError, path);
        return false;
    }
    const BarHold hold(*this);
    if (m_progress) {
        m_progress->SetRange(0, 100);
        m_progress->SetPos(0);
        m_progress->SetShowText(true);
    }
    // A list that could not be read is no empty list: taken as one, writing the
    // project back would erase the sign's messages.
    const std::optional<std::vector<quint16>> numbers = ListMessages(powerUp);
    if (!numbers)
        return false;
    const int count = int(numbers->size());
    const char* step = powerUp ? "Reading message screen" : "Reading Messages....";
    for (int i = 1; i <= count; ++i) {
        ShowStatus(QString::asprintf("%s %d/%d...", step, i, count));
        const std::optional<QByteArray> image = ReadMessage((*numbers)[std::size_t(i - 1)]);
        // A failed read or a short write stops the loop. The file keeps the images already
        // written.
        if (!image || file.write(*image) != image->size())
            return false;
        SetBarPercent(i * 100 / count);
    }
    return file.flush();
}
