/*
 * Keeps the messages of one list, loads and saves them as a run of records, and orders them for
 * display. Messages live densely in m_store. m_numberStore maps a number to its store index,
 * m_storeSlot and m_slotStore map store indexes and slots to each other, and m_order turns a
 * display position into a slot and back, so display order is slot order. Sorting by number puts
 * each message in the slot NumberSlot gives it; any other sort packs the sorted messages into the
 * first slots and appends new ones after them. Every change must keep these tables pointing at
 * each other, and the slot and number tables exist only after the first Add.
 */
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

// Names the message and its text block that no record can hold.
void ReportUnbuildableRecord(const CBZMsg& message)
{
    // Uses forMarquee false, as Save builds its records, so the block found is the one that failed
    // there; when none is found it falls back to naming the active text with 0 bytes.
    const std::optional<CBZMsg::OversizedTextBlock> block = message.FindOversizedTextBlock(false);
    ShowMessage(IDS_ERR_M02_MESSAGE_RECORD_TOO_LONG, MessageBoxType::IconError,
                MessageText(message.IsPowerUp() ? IDS_WORD_POWERUP_MESSAGE : IDS_WORD_MESSAGE), int(message.number),
                block ? block->Name() : "Active Text", block ? block->bytes : 0,
                CBZMsg::kMaxTextBlockBytes);
}

QString LimitText(const std::array<std::uint8_t, 4>& limit, const CTagList* tag)
{
    // No limit text without a tag, for an unknown data type, or for a string tag.
    if (tag == nullptr || !IsKnownDataType(tag->dataType) || tag->dataType == ASCII_STRING)
        return {};
    return CValueTypeUtilities(tag->dataType).BytesToText(limit);
}

}  // namespace

QString MessageFilePath(const QString& path, bool powerUp)
{
    return GetProjectFileName(path, powerUp ? ProjectFileType::POWER_UP_MESSAGES : ProjectFileType::MESSAGES);
}

// Returns the first taken slot at or after slot, or SlotCount() when none remains.
int CBZMsgList::NextTakenSlot(int slot) const
{
    const int slotCount = SlotCount();
    while (slot < slotCount && m_slotStore[std::size_t(slot)] == kNone)
        ++slot;
    return slot;
}

const CBZMsg& CBZMsgList::At(int index) const
{
    return InSlot(m_order.SlotAt(index));
}

CBZMsg CBZMsgList::GetCopyByIndex(int index) const
{
    return index >= 0 && index < Count() ? At(index) : CBZMsg();
}

// The tables are made on the first Add, so before it every number is reported absent.
int CBZMsgList::PositionOf(std::uint16_t number) const
{
    if (m_numberStore.empty())
        return -1;
    const int store = m_numberStore[number];
    return store == kNone ? -1 : m_order.PositionOf(m_storeSlot[std::size_t(store)]);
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
    if (m_numberStore.empty() || m_numberStore[number] == kNone)
        return CBZMsg();
    return m_store[std::size_t(m_numberStore[number])];
}

// Starts at 1, so an empty list reports 1.
std::uint16_t CBZMsgList::HighestNumber() const
{
    std::uint16_t highest = 1;
    for (const CBZMsg& message : m_store)
        highest = std::max(highest, message.number);
    return highest;
}

// When appending reaches the last slot, the displayed messages are first packed into the lowest
// slots, which moves the append point to just after them. Only slots change, not display
// positions.
int CBZMsgList::AppendSlot()
{
    if (m_nextAppendSlot == SlotCount())
        PlaceInOrder(StoreIndexesInDisplayOrder());
    return m_nextAppendSlot++;
}

// Walks the taken slots upward, giving store indexes in the order the list shows them.
std::vector<int> CBZMsgList::StoreIndexesInDisplayOrder() const
{
    std::vector<int> order;
    order.reserve(m_store.size());
    for (int slot = NextTakenSlot(0); slot < SlotCount(); slot = NextTakenSlot(slot + 1))
        order.push_back(m_slotStore[std::size_t(slot)]);
    return order;
}

// Puts storeOrder's entries into slots 0, 1, 2 and on in turn and points each store index back at
// its slot; storeOrder must name each store index once. New messages then append at slot
// storeOrder.size().
void CBZMsgList::PlaceInOrder(const std::vector<int>& storeOrder)
{
    std::fill(m_slotStore.begin(), m_slotStore.end(), kNone);
    std::vector<int> taken(storeOrder.size());
    for (std::size_t slot = 0; slot < storeOrder.size(); ++slot) {
        m_slotStore[slot] = storeOrder[slot];
        m_storeSlot[std::size_t(storeOrder[slot])] = int(slot);
        taken[slot] = int(slot);
    }
    m_order.Reset(taken);
    m_nextAppendSlot = int(storeOrder.size());
}

// Moves every message to the slot its number gives, so display order follows the numbers, and
// resets the append point to 0.
void CBZMsgList::PlaceByNumber()
{
    std::fill(m_slotStore.begin(), m_slotStore.end(), kNone);
    std::vector<int> taken(m_store.size());
    for (std::size_t store = 0; store < m_store.size(); ++store) {
        const int slot = NumberSlot(m_store[store].number);
        m_slotStore[std::size_t(slot)] = int(store);
        m_storeSlot[store] = slot;
        taken[store] = slot;
    }
    m_order.Reset(taken);
    m_nextAppendSlot = 0;
}

// Rejected when the list already holds kMaxMessages or the number is taken; the message is then
// not moved from.
bool CBZMsgList::Add(CBZMsg&& message)
{
    if (Count() > kMaxMessages - 1 || PositionOf(message.number) >= 0)
        return false;
    // The slot and number tables are made on the first Add and again after RemoveAll;
    // m_numberStore has one entry for every 16-bit number.
    if (m_slotStore.empty()) {
        m_slotStore.assign(kSlots, kNone);
        m_numberStore.assign(0x10000, kNone);
        m_order = CSlotOrder(kSlots);
    }
    // The slot is chosen before the message is stored because AppendSlot may repack the existing
    // messages and must not see a half-added one. Sorted by number, the message lands in its
    // number's slot; otherwise at the end of the display.
    const int slot = m_sortColumn == 0 ? NumberSlot(message.number) : AppendSlot();
    // The new store index is the count before the push, which keeps m_store dense.
    const int store = Count();
    m_numberStore[message.number] = store;
    m_store.push_back(std::move(message));
    m_storeSlot.push_back(slot);
    m_slotStore[std::size_t(slot)] = store;
    m_order.Take(slot);
    m_cursor = m_order.PositionOf(slot);
    return true;
}

// The message keeps its slot and store index; only its content is replaced, and the cursor moves
// to it.
bool CBZMsgList::ReplaceByNumber(const CBZMsg& message)
{
    const int position = PositionOf(message.number);
    if (position < 0)
        return false;
    m_store[std::size_t(m_numberStore[message.number])] = message;
    m_cursor = position;
    return true;
}

bool CBZMsgList::RemoveByNumber(std::uint16_t number)
{
    return RemoveByIndex(PositionOf(number));
}

// index is a display position. Its slot is freed, its number forgotten, and the cursor pulled back
// when it pointed past the new end.
bool CBZMsgList::RemoveByIndex(int index)
{
    if (index < 0 || index >= Count())
        return false;
    const int slot = m_order.SlotAt(index);
    const auto store = std::size_t(m_slotStore[std::size_t(slot)]);
    m_order.Free(slot);
    m_slotStore[std::size_t(slot)] = kNone;
    m_numberStore[m_store[store].number] = kNone;
    // The last stored message fills the gap, so the store stays dense.
    const std::size_t last = m_store.size() - 1;
    if (store != last) {
        // With five stored, removing store 1 moves store 4 into it and repoints that message's
        // slot entry and number entry to 1.
        m_store[store] = std::move(m_store[last]);
        m_storeSlot[store] = m_storeSlot[last];
        m_slotStore[std::size_t(m_storeSlot[store])] = int(store);
        m_numberStore[m_store[store].number] = int(store);
    }
    m_store.pop_back();
    m_storeSlot.pop_back();
    m_cursor = std::min(m_cursor, std::max(0, Count() - 1));
    return true;
}

// Numbers not in the list are dropped; the pairs are sorted by position, and a number named twice
// yields one pair.
std::vector<std::pair<int, std::uint16_t>> CBZMsgList::PlacesOf(const std::vector<std::uint16_t>& numbers) const
{
    std::vector<std::pair<int, std::uint16_t>> positions;
    positions.reserve(numbers.size());
    for (const std::uint16_t number : numbers)
        if (const int position = PositionOf(number); position >= 0)
            positions.emplace_back(position, number);
    std::ranges::sort(positions);
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    return positions;
}

// Each item records the message's position before anything was removed, so PutBack can restore it;
// the result is in ascending position.
std::vector<CBZMsgList::PlacedMessage> CBZMsgList::TakeByNumbers(const std::vector<std::uint16_t>& numbers)
{
    const std::vector<std::pair<int, std::uint16_t>> positions = PlacesOf(numbers);
    std::vector<PlacedMessage> taken;
    taken.reserve(positions.size());
    // From the end, so that the positions still ahead stay valid.
    for (auto it = positions.rbegin(); it != positions.rend(); ++it) {
        // The message is moved out before RemoveByIndex, which still reads the moved-from
        // message's number; a defaulted move leaves a plain integer member in place.
        taken.push_back({it->first, std::move(m_store[std::size_t(m_numberStore[it->second])])});
        RemoveByIndex(it->first);
    }
    std::ranges::reverse(taken);
    return taken;
}

std::vector<CBZMsgList::PlacedMessage> CBZMsgList::CopyByNumbers(const std::vector<std::uint16_t>& numbers) const
{
    const std::vector<std::pair<int, std::uint16_t>> positions = PlacesOf(numbers);
    std::vector<PlacedMessage> copies;
    copies.reserve(positions.size());
    for (const auto& [position, number] : positions)
        copies.push_back({position, m_store[std::size_t(m_numberStore[number])]});
    return copies;
}

// Expects items in ascending position, as TakeByNumbers and CopyByNumbers return them. Messages
// that Add rejects, because their number is taken or the list is full, are skipped and left out of
// the returned numbers.
std::vector<std::uint16_t> CBZMsgList::PutBack(std::vector<PlacedMessage> placed)
{
    std::vector<std::uint16_t> restored;
    restored.reserve(placed.size());
    const std::vector<int> before = StoreIndexesInDisplayOrder();
    std::vector<std::pair<int, int>> added;  // position, store index
    for (PlacedMessage& item : placed) {
        const std::uint16_t number = item.message.number;
        if (!Add(std::move(item.message)))
            continue;
        restored.push_back(number);
        added.emplace_back(item.position, m_numberStore[number]);
    }
    // Ordered by number, every message went back to its slot by Add.
    if (m_sortColumn == 0 || added.empty())
        return restored;
    // Merges the re-added messages into the earlier display order at their recorded positions:
    // before A, B, C with X at 1 and Y at 3 gives A, X, B, Y, C.
    std::vector<int> order;
    order.reserve(m_store.size());
    auto next = before.begin();
    for (const auto& [position, store] : added) {
        while (int(order.size()) < position && next != before.end())
            order.push_back(*next++);
        order.push_back(store);
    }
    order.insert(order.end(), next, before.end());
    PlaceInOrder(order);
    m_cursor = 0;
    return restored;
}

std::vector<std::uint16_t> CBZMsgList::DisplayOrder() const
{
    std::vector<std::uint16_t> numbers;
    numbers.reserve(m_store.size());
    for (const CBZMsg& message : Messages())
        numbers.push_back(message.number);
    return numbers;
}

// Named numbers come first in the given order, skipping absent or repeated ones. Sorted by number,
// the list is ordered by number and the names are ignored. The sort state is stored even for an
// empty list.
void CBZMsgList::RestoreOrder(const std::vector<std::uint16_t>& numbers, int sortColumn, bool ascending)
{
    m_sortColumn = sortColumn;
    m_ascending = ascending;
    m_cursor = 0;
    if (m_store.empty())
        return;
    if (sortColumn == 0) {
        PlaceByNumber();
        return;
    }
    std::vector<int> order;
    order.reserve(m_store.size());
    std::vector<bool> placed(m_store.size(), false);
    for (const std::uint16_t number : numbers)
        if (const int store = m_numberStore[number]; store != kNone && !placed[std::size_t(store)]) {
            order.push_back(store);
            placed[std::size_t(store)] = true;
        }
    // What the order does not name keeps its display order after it.
    for (const int store : StoreIndexesInDisplayOrder())
        if (!placed[std::size_t(store)])
            order.push_back(store);
    PlaceInOrder(order);
}

void CBZMsgList::RemoveAll()
{
    m_store.clear();
    m_storeSlot.clear();
    m_slotStore.clear();
    m_numberStore.clear();
    m_order = CSlotOrder();
    m_nextAppendSlot = 0;
    m_cursor = 0;
}

// Gives the text shown in a column, which SortByColumn also uses as the sort key. Power-up lists
// have their own eight columns, and unknown columns give empty text; without the trigger tag in
// the database, the tag name, type and limit columns are empty.
QString CBZMsgList::ColumnText(const CBZMsg& message, int column, bool powerUpColumns, const CTagDatabase& tags,
                               const QHash<std::uint32_t, QString>& groupNames)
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
        // The high limit shows only for conditions that use it.
        return ConditionUsesHighLimit(message.displayCondition) ? LimitText(message.highLimit, tag) : QString();
    case 9:
        return message.MarqueeGroupText(groupNames);
    default:
        return {};
    }
}

// Fewer than two messages leaves both order and sort state untouched. Choosing the current column
// while it is ascending sorts descending; any other choice sorts ascending.
void CBZMsgList::SortByColumn(int column, bool powerUpColumns, const CTagDatabase& tags,
                              const QHash<std::uint32_t, QString>& groupNames)
{
    if (Count() < 2)
        return;
    m_ascending = !(column == m_sortColumn && m_ascending);
    m_sortColumn = column;

    if (column == 0) {
        // Numbers are unique: their slotCount alone give the order.
        PlaceByNumber();
        m_cursor = 0;
        return;
    }

    // Each message's text is made and case-folded once, not once per
    // comparison, and the texts of a long list are made on every core: they
    // are the slow part of sorting 65000 messages.
    struct SortEntry {
        QString key;
        int store;
    };
    // Keys are built in the current display order and the sort is stable, so rows with equal text
    // keep their order.
    const std::vector<int> displayed = StoreIndexesInDisplayOrder();
    std::vector<SortEntry> entries(displayed.size());
    const auto makeKeys = [&](std::size_t first, std::size_t last) {
        for (std::size_t position = first; position < last; ++position) {
            const CBZMsg& message = m_store[std::size_t(displayed[position])];
            entries[position] = {ColumnText(message, column, powerUpColumns, tags, groupNames).toCaseFolded(), displayed[position]};
        }
    };
    constexpr std::size_t kMessagesPerThread = 4096;
    // One thread per 4096 messages, at least one and at most the core count. With 65000 messages
    // on eight cores, 15 clamps to 8 and chunk is 8125: seven workers take the ranges from 8125 up
    // and this thread takes 0 to 8125.
    const std::size_t threads =
        std::clamp<std::size_t>(entries.size() / kMessagesPerThread, 1, std::max(1u, std::thread::hardware_concurrency()));
    {
        std::vector<std::jthread> workers;
        const std::size_t chunk = (entries.size() + threads - 1) / threads;
        for (std::size_t first = chunk; first < entries.size(); first += chunk)
            workers.emplace_back(makeKeys, first, std::min(entries.size(), first + chunk));
        makeKeys(0, std::min(entries.size(), chunk));
    }
    // Descending flips the comparison rather than negating its result, so equal keys still compare
    // as not ordered and keep their place.
    const auto order = [&](const SortEntry& a, const SortEntry& b) {
        const int compared = a.key.compare(b.key);
        return m_ascending ? compared < 0 : compared > 0;
    };
    std::stable_sort(entries.begin(), entries.end(), order);

    std::vector<int> sorted;
    sorted.reserve(entries.size());
    for (const SortEntry& entry : entries)
        sorted.push_back(entry.store);
    PlaceInOrder(sorted);
    m_cursor = 0;
}

// QSaveFile replaces the file only on commit; cancelWriting on any failure leaves the earlier file
// in place. Records are built for the file, so reserved positions stay as held.
bool CBZMsgList::Save(const QString& path, bool powerUp, const CTagDatabase& tags, bool networkAddressing,
                      CTextProgressCtrl* progress) const
{
    QSaveFile file(MessageFilePath(path, powerUp));
    if (!file.open(QIODevice::WriteOnly)) {
        ReportCannotOpen();
        return false;
    }
    // Progress is set up only when there are messages, since its range is the message count.
    if (progress != nullptr && Count() > 0) {
        progress->SetRange(0, Count());
        progress->SetStep(1);
        progress->SetPos(0);
        progress->SetShowText(true);
    }
    int index = 0;
    for (const CBZMsg& message : Messages()) {
        // Each message gets its own context because the trigger type depends on its own tag.
        const std::optional<QByteArray> record =
            message.BuildRecord(false, MessageRecordContext::For(message, tags, networkAddressing));
        if (!record) {
            ReportUnbuildableRecord(message);
            file.cancelWriting();
            return false;
        }
        // A short write reports the same cannot-open error.
        if (file.write(*record) != record->size()) {
            ReportCannotOpen();
            file.cancelWriting();
            return false;
        }
        if (progress != nullptr) {
            progress->SetWindowText(FormatPrintf("Writing message(s) [%d/%d]...", index + 1, Count()));
            progress->StepIt();
        }
        ++index;
    }
    if (!file.commit()) {
        ReportCannotOpen();
        return false;
    }
    return true;
}

// Adds to the messages already in the list. A damaged record stops loading with an error, and the
// messages read before it stay in the list.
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
        // Each record starts with its three-byte length, low byte first, counting the length bytes
        // and the checksum: 0x15 0x00 0x00 is 21 bytes, and ParseRecord gets the 18 after the
        // length field, checksum included.
        const std::uint32_t length =
            std::uint32_t(data[position]) | std::uint32_t(data[position + 1]) << 8 | std::uint32_t(data[position + 2]) << 16;
        CBZMsg message;
        // The length is checked against the bytes left before anything is read, so a record cannot
        // run past the file's end.
        if (length < kShortestRecord || length > size - position ||
            !message.ParseRecord({data + position + kLengthFieldBytes, length - kLengthFieldBytes})) {
            ShowMessage(IDS_ERR_M02_MESSAGE_DATABASE_DAMAGED, MessageBoxType::IconError, QFileInfo(filePath).fileName());
            return false;
        }
        // A record whose number is already in the list is not added, and loading continues.
        Add(std::move(message));
        position += length;
        if (progress != nullptr)
            progress->SetPos(int(position * 100 / size));
    }
    return true;
}
