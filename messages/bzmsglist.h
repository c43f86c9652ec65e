#pragma once

#include <QHash>
#include <QString>
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <optional>
#include <utility>
#include <vector>

#include "messages/bzmsg.h"
#include "messages/slotorder.h"

class CTagDatabase;
class CTextProgressCtrl;

// A project's messages (or power-up messages) in display order, keyed by
// number. A value type: dialogs work on copies.
//
// Each message sits in one slot of a row; display order is slot order. While
// the list is ordered by number a message's slot follows from its number, so
// it goes between its neighbours without moving them; otherwise new messages
// take the slot after the last. Adding, removing, finding by number or by
// index take O(log n) (appends amortised: the row is closed up when its end
// is reached).
class CBZMsgList {
public:
    // Messages in a list at most: one more than the highest ordinary number.
    static constexpr int kMaxMessages = 65001;

    // The messages in display order, for reading in a loop.
    class CMessagesView {
    public:
        class const_iterator {
        public:
            using iterator_category = std::forward_iterator_tag;
            using value_type = CBZMsg;
            using difference_type = std::ptrdiff_t;
            using pointer = const CBZMsg*;
            using reference = const CBZMsg&;

            const_iterator() = default;
            const_iterator(const CBZMsgList* list, int slot) : m_list(list), m_slot(slot) {}
            reference operator*() const { return m_list->InSlot(m_slot); }
            pointer operator->() const { return &m_list->InSlot(m_slot); }
            const_iterator& operator++()
            {
                m_slot = m_list->NextTakenSlot(m_slot + 1);
                return *this;
            }
            const_iterator operator++(int)
            {
                const_iterator before = *this;
                ++*this;
                return before;
            }
            bool operator==(const const_iterator& other) const { return m_slot == other.m_slot; }

        private:
            const CBZMsgList* m_list = nullptr;
            int m_slot = 0;
        };
        using iterator = const_iterator;
        using value_type = CBZMsg;

        explicit CMessagesView(const CBZMsgList& list) : m_list(&list) {}
        const_iterator begin() const { return {m_list, m_list->NextTakenSlot(0)}; }
        const_iterator end() const { return {m_list, m_list->SlotCount()}; }
        std::size_t size() const { return std::size_t(m_list->Count()); }
        bool empty() const { return m_list->Count() == 0; }
        bool operator==(const CMessagesView& other) const { return std::ranges::equal(*this, other); }

    private:
        const CBZMsgList* m_list;
    };

    CBZMsgList() = default;
    CBZMsgList(const CBZMsgList&) = default;
    CBZMsgList(CBZMsgList&&) = default;
    CBZMsgList& operator=(const CBZMsgList&) = default;
    CBZMsgList& operator=(CBZMsgList&&) = default;
    virtual ~CBZMsgList() = default;

    int Count() const { return int(m_store.size()); }
    CMessagesView Messages() const { return CMessagesView(*this); }
    // The message at an index below Count().
    const CBZMsg& At(int index) const;
    // A copy of the message at index, or a default message.
    CBZMsg GetCopyByIndex(int index) const;
    // Whether a message has this number; the cursor moves to it.
    bool FindByNumber(std::uint16_t number);
    // A copy of the message with this number, or a default message.
    CBZMsg GetCopyByNumber(std::uint16_t number) const;
    // The largest number in the list; 1 when empty or when every number is below 1.
    std::uint16_t HighestNumber() const;
    // Refused when the list is full or the number is taken. While the list is
    // ordered by number the message goes before the first with a greater
    // (ascending) or smaller (descending) number; otherwise at the end.
    bool Add(const CBZMsg& message) { return Add(CBZMsg(message)); }
    bool Add(CBZMsg&& message);
    bool ReplaceByNumber(const CBZMsg& message);
    bool RemoveByNumber(std::uint16_t number);
    bool RemoveByIndex(int index);
    void RemoveAll();

    // A message with the display position it had, for putting it back.
    struct PlacedMessage {
        int position = 0;
        CBZMsg message;
    };
    // Removes the messages with these numbers; each comes back with its
    // position before the removal, in ascending positions. Absent numbers are skipped.
    std::vector<PlacedMessage> TakeByNumbers(const std::vector<std::uint16_t>& numbers);
    // The same, copied and left in the list.
    std::vector<PlacedMessage> CopyByNumbers(const std::vector<std::uint16_t>& numbers) const;
    // Puts back what TakeByNumbers took, each at its former position; a number
    // taken meanwhile is skipped. Returns the numbers put back.
    std::vector<std::uint16_t> PutBack(std::vector<PlacedMessage> placed);
    // The numbers in display order, and the order restored from them with the
    // sort state it had (numbers not in the list are skipped).
    std::vector<std::uint16_t> DisplayOrder() const;
    void RestoreOrder(const std::vector<std::uint16_t>& numbers, int sortColumn, bool ascending);

    // Sorts by a column of the message list (0: the number); sorting by the
    // same column again reverses the direction, another column starts ascending.
    // groupNames: identifier to name of the project's marquees and marquee groups.
    void SortByColumn(int column, bool powerUpColumns, const CTagDatabase& tags,
                      const QHash<std::uint32_t, QString>& groupNames);
    int SortColumn() const { return m_sortColumn; }
    bool Ascending() const { return m_ascending; }
    int CursorIndex() const { return m_cursor; }

    // The text a column of the message list shows for a message.
    static QString ColumnText(const CBZMsg& message, int column, bool powerUpColumns, const CTagDatabase& tags,
                              const QHash<std::uint32_t, QString>& groupNames);

    // The ".mmd" (power-up) or ".mad" file of the project at path. Saving
    // replaces the file only when it is complete.
    bool Save(const QString& path, bool powerUp, const CTagDatabase& tags, bool networkAddressing,
              CTextProgressCtrl* progress = nullptr) const;
    // Adds every record of the file by the add rule; a damaged record stops
    // the load with a message and keeps what was read before it.
    bool Load(const QString& path, bool powerUp, CTextProgressCtrl* progress = nullptr);

private:
    // Twice the numbers: after closing up, a full list still has as many
    // free slots behind it as it holds messages.
    static constexpr int kSlots = 2 * 65536;
    static constexpr int kNone = -1;

    int SlotCount() const { return int(m_slotStore.size()); }
    const CBZMsg& InSlot(int slot) const { return m_store[std::size_t(m_slotStore[std::size_t(slot)])]; }
    // The first taken slot from this one on; SlotCount() when none is.
    int NextTakenSlot(int slot) const;
    // The slot of a number while the list is ordered by number.
    int NumberSlot(std::uint16_t number) const { return m_ascending ? number : 0xFFFF - number; }
    // The slot after the last message, closing the row up when it is at its end.
    int AppendSlot();
    // Puts the stored messages into slots in the given order of their store indexes.
    void PlaceInOrder(const std::vector<int>& storeOrder);
    void PlaceByNumber();
    std::vector<int> StoreIndexesInDisplayOrder() const;
    int PositionOf(std::uint16_t number) const;
    // (display position, number) of those numbers the list holds, by position, each once.
    std::vector<std::pair<int, std::uint16_t>> PlacesOf(const std::vector<std::uint16_t>& numbers) const;

    // The messages in no particular order, with each one's slot beside it.
    std::vector<CBZMsg> m_store;
    std::vector<int> m_storeSlot;
    // Empty while the list has never held a message; then kSlots and 65536 long.
    std::vector<int> m_slotStore;
    std::vector<int> m_numberStore;
    CSlotOrder m_order;
    int m_nextAppendSlot = 0;
    int m_cursor = 0;
    int m_sortColumn = 0;
    bool m_ascending = true;
};

// The message file of the project at path: ".mmd" for power-up messages, else ".mad".
QString MessageFilePath(const QString& path, bool powerUp);
