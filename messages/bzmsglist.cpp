#include "messages/bzmsglist.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <thread>

#include "base/showmessage.h"
#include "messages/textbody.h"
#include "messages/yesno.h"
#include "platform/textprogressctrl.h"
#include "project/projectfilename.h"
#include "tags/tagdatabase.h"
#include "tags/valuetypeutilities.h"

namespace {

constexpr int kLengthFieldBytes = 3;
// Length field, number, revision and type at the least.
constexpr std::uint32_t kShortestRecord = 4;

void ReportCannotOpen()
{
    ShowMessage(IDS_ERR_M02_UNABLE_TO_OPEN_MESSAGE_DATABASE, MessageBoxType::IconError);
}

QString LimitText(const std::array<std::uint8_t, 4>& limit, const CTagList* tag)
{
    if (tag == nullptr || !IsKnownDataType(tag->dataType) || tag->dataType == ASCII_STRING)
        return {};
    return CValueTypeUtilities(tag->dataType).BytesToText(limit);
}

}  // namespace

QString MessageFilePath(const QString& path, bool powerUp)
{
    return GetProjectFileName(path, powerUp ? ProjectFileType::POWER_UP_MESSAGES : ProjectFileType::MESSAGES);
}

CBZMsg CBZMsgList::GetCopyByIndex(int index) const
{
    return index >= 0 && index < Count() ? m_messages[std::size_t(index)] : CBZMsg();
}

int CBZMsgList::PositionOf(std::uint16_t number) const
{
    if (m_sortColumn == 0) {
        // Ordered by number: a binary search finds it.
        const std::size_t position = InsertPosition(number);
        const std::size_t before = position - 1;
        if (position > 0 && m_messages[before].number == number)
            return int(before);
        return -1;
    }
    const auto found = std::ranges::find(m_messages, number, &CBZMsg::number);
    return found == m_messages.end() ? -1 : int(found - m_messages.begin());
}

bool CBZMsgList::FindByNumber(std::uint16_t number)
{
    const int position = PositionOf(number);
    if (position < 0)
        return false;
    m_cursor = position;
    return true;
}

CBZMsg CBZMsgList::GetCopyByNumber(std::uint16_t number) const
{
    const int position = PositionOf(number);
    return position < 0 ? CBZMsg() : m_messages[std::size_t(position)];
}

std::uint16_t CBZMsgList::HighestNumber() const
{
    std::uint16_t highest = 1;
    for (const CBZMsg& message : m_messages)
        highest = std::max(highest, message.number);
    return highest;
}

std::size_t CBZMsgList::InsertPosition(std::uint16_t number) const
{
    if (m_ascending)
        return std::size_t(std::ranges::upper_bound(m_messages, number, std::less<>(), &CBZMsg::number) -
                           m_messages.begin());
    return std::size_t(std::ranges::upper_bound(m_messages, number, std::greater<>(), &CBZMsg::number) -
                       m_messages.begin());
}

bool CBZMsgList::Add(const CBZMsg& message)
{
    if (Count() > kMaxMessages - 1 || PositionOf(message.number) >= 0)
        return false;
    // Appending first keeps loading a file, whose numbers ascend, linear.
    const std::size_t position = m_sortColumn == 0 ? InsertPosition(message.number) : m_messages.size();
    m_messages.insert(m_messages.begin() + std::ptrdiff_t(position), message);
    m_cursor = int(position);
    return true;
}

bool CBZMsgList::ReplaceByNumber(const CBZMsg& message)
{
    const int position = PositionOf(message.number);
    if (position < 0)
        return false;
    m_messages[std::size_t(position)] = message;
    m_cursor = position;
    return true;
}

bool CBZMsgList::RemoveByNumber(std::uint16_t number)
{
    return RemoveByIndex(PositionOf(number));
}

bool CBZMsgList::RemoveByIndex(int index)
{
    if (index < 0 || index >= Count())
        return false;
    m_messages.erase(m_messages.begin() + index);
    m_cursor = std::min(m_cursor, std::max(0, Count() - 1));
    return true;
}

void CBZMsgList::RemoveAll()
{
    m_messages.clear();
    m_cursor = 0;
}

QString CBZMsgList::ColumnText(const CBZMsg& message, int column, bool powerUpColumns, const CTagDatabase& tags)
{
    const auto bodyText = [&tags](const CBZMsgProp& text) { return BodyToTokenText(text.Text(), tags); };
    if (powerUpColumns) {
        switch (column) {
        case 0:
            return message.NumberText();
        case 1:
            return bodyText(message.activeText);
        case 2:
            return message.SlaveGroupText();
        case 3:
            return message.UnitText();
        case 4:
            return YesNoText(message.activeText.EnableScrolling());
        case 5:
            return YesNoText(message.activeText.ClearDisplay());
        case 6:
            return YesNoText(message.activeText.CenterMessage());
        case 7:
            return YesNoText(message.activeText.Blinks());
        default:
            return {};
        }
    }
    const CTagList* tag = tags.FindTagByIndex(message.triggerTag);
    switch (column) {
    case 0:
        return message.NumberText();
    case 1:
        return tag ? tag->name : QString();
    case 2:
        return bodyText(message.activeText);
    case 3:
        return message.allowInactiveText ? bodyText(message.inactiveText) : QString();
    case 4:
        return message.TypeText();
    case 5:
        return tag ? CTagDatabase::DataTypeName(*tag) : QString();
    case 6:
        // No box for a condition out of range: this text only orders rows.
        if (tag && tag->dataType == DISCRETE)
            return DiscreteConditionText(message.discreteCondition);
        return message.displayCondition <= COND_LESS_THAN ? DisplayConditionText(message.displayCondition) : QString();
    case 7:
        return LimitText(message.lowLimit, tag);
    case 8:
        return ConditionUsesHighLimit(message.displayCondition) ? LimitText(message.highLimit, tag) : QString();
    case 9:
        return QString::number(message.marqueeGroup);
    default:
        return {};
    }
}

void CBZMsgList::SortByColumn(int column, bool powerUpColumns, const CTagDatabase& tags)
{
    if (Count() < 2)
        return;
    m_ascending = !(column == m_sortColumn && m_ascending);
    m_sortColumn = column;

    // Each message's text is made and case-folded once, not once per
    // comparison, and the texts of a long list are made on every core: they
    // are the slow part of sorting 65000 messages.
    struct SortEntry {
        QString key;
        int position;
    };
    std::vector<SortEntry> entries(m_messages.size());
    const auto makeKeys = [&](std::size_t first, std::size_t last) {
        for (std::size_t position = first; position < last; ++position)
            entries[position] = {column == 0 ? QString()
                                             : ColumnText(m_messages[position], column, powerUpColumns, tags).toCaseFolded(),
                                 int(position)};
    };
    constexpr std::size_t kMessagesPerThread = 4096;
    const std::size_t threads =
        std::clamp<std::size_t>(entries.size() / kMessagesPerThread, 1, std::max(1u, std::thread::hardware_concurrency()));
    {
        std::vector<std::jthread> workers;
        const std::size_t chunk = (entries.size() + threads - 1) / threads;
        for (std::size_t first = chunk; first < entries.size(); first += chunk)
            workers.emplace_back(makeKeys, first, std::min(entries.size(), first + chunk));
        makeKeys(0, std::min(entries.size(), chunk));
    }
    const auto order = [&](const SortEntry& a, const SortEntry& b) {
        int compared = 0;
        if (column == 0)
            compared = int(m_messages[std::size_t(a.position)].number) - int(m_messages[std::size_t(b.position)].number);
        else
            compared = a.key.compare(b.key);
        return m_ascending ? compared < 0 : compared > 0;
    };
    std::stable_sort(entries.begin(), entries.end(), order);

    std::vector<CBZMsg> sorted;
    sorted.reserve(m_messages.size());
    for (const SortEntry& entry : entries)
        sorted.push_back(std::move(m_messages[std::size_t(entry.position)]));
    m_messages = std::move(sorted);
    m_cursor = 0;
}

bool CBZMsgList::Save(const QString& path, bool powerUp, const CTagDatabase& tags, bool networkAddressing,
                      CTextProgressCtrl* progress) const
{
    QSaveFile file(MessageFilePath(path, powerUp));
    if (!file.open(QIODevice::WriteOnly)) {
        ReportCannotOpen();
        return false;
    }
    if (progress != nullptr && !m_messages.empty()) {
        progress->SetRange(0, Count());
        progress->SetStep(1);
        progress->SetPos(0);
        progress->SetShowText(true);
    }
    for (int index = 0; index < Count(); ++index) {
        const CBZMsg& message = m_messages[std::size_t(index)];
        const std::optional<QByteArray> record =
            message.BuildRecord(false, MessageRecordContext::For(message.triggerTag, tags, networkAddressing));
        if (!record) {
            ShowMessage(IDS_MESSAGE_LENGTH_EXCEEDS_200, MessageBoxType::IconError, int(message.activeText.TextLength()));
            file.cancelWriting();
            return false;
        }
        if (file.write(*record) != record->size()) {
            ReportCannotOpen();
            file.cancelWriting();
            return false;
        }
        if (progress != nullptr) {
            progress->SetWindowText(FormatPrintf("Writing message(s) [%d/%d]...", index + 1, Count()));
            progress->StepIt();
        }
    }
    if (!file.commit()) {
        ReportCannotOpen();
        return false;
    }
    return true;
}

bool CBZMsgList::Load(const QString& path, bool powerUp, CTextProgressCtrl* progress)
{
    const QString filePath = MessageFilePath(path, powerUp);
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly)) {
        ReportCannotOpen();
        return false;
    }
    const QByteArray bytes = file.readAll();
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.constData());
    const std::size_t size = std::size_t(bytes.size());
    std::size_t position = 0;
    if (progress != nullptr) {
        progress->SetRange(0, 100);
        progress->SetPos(0);
    }
    while (position < size) {
        if (size - position < kLengthFieldBytes) {
            ShowMessage(IDS_ERR_M02_MESSAGE_DATABASE_DAMAGED, MessageBoxType::IconError, QFileInfo(filePath).fileName());
            return false;
        }
        const std::uint32_t length =
            std::uint32_t(data[position]) | std::uint32_t(data[position + 1]) << 8 | std::uint32_t(data[position + 2]) << 16;
        CBZMsg message;
        if (length < kShortestRecord || length > size - position ||
            !message.ParseRecord({data + position + kLengthFieldBytes, length - kLengthFieldBytes})) {
            ShowMessage(IDS_ERR_M02_MESSAGE_DATABASE_DAMAGED, MessageBoxType::IconError, QFileInfo(filePath).fileName());
            return false;
        }
        Add(message);
        position += length;
        if (progress != nullptr)
            progress->SetPos(int(position * 100 / size));
    }
    return true;
}
