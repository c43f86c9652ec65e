#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "messages/bzmsg.h"

class CTagDatabase;
class CTextProgressCtrl;

// A project's messages (or power-up messages) in display order, keyed by
// number. A value type: dialogs work on copies.
class CBZMsgList {
public:
    // Messages in a list at most: one more than the highest ordinary number.
    static constexpr int kMaxMessages = 65001;

    CBZMsgList() = default;
    CBZMsgList(const CBZMsgList&) = default;
    CBZMsgList& operator=(const CBZMsgList&) = default;
    virtual ~CBZMsgList() = default;

    int Count() const { return int(m_messages.size()); }
    const std::vector<CBZMsg>& Messages() const { return m_messages; }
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
    bool Add(const CBZMsg& message);
    bool ReplaceByNumber(const CBZMsg& message);
    bool RemoveByNumber(std::uint16_t number);
    bool RemoveByIndex(int index);
    void RemoveAll();

    // Sorts by a column of the message list (0: the number); sorting by the
    // same column again reverses the direction, another column starts ascending.
    void SortByColumn(int column, bool powerUpColumns, const CTagDatabase& tags);
    int SortColumn() const { return m_sortColumn; }
    bool Ascending() const { return m_ascending; }
    int CursorIndex() const { return m_cursor; }

    // The text a column of the message list shows for a message.
    static QString ColumnText(const CBZMsg& message, int column, bool powerUpColumns, const CTagDatabase& tags);

    // The ".mmd" (power-up) or ".mad" file of the project at path. Saving
    // replaces the file only when it is complete.
    bool Save(const QString& path, bool powerUp, const CTagDatabase& tags, bool networkAddressing,
              CTextProgressCtrl* progress = nullptr) const;
    // Adds every record of the file by the add rule; a damaged record stops
    // the load with a message and keeps what was read before it.
    bool Load(const QString& path, bool powerUp, CTextProgressCtrl* progress = nullptr);

private:
    // The position a new number takes while the list is ordered by number.
    std::size_t InsertPosition(std::uint16_t number) const;
    int PositionOf(std::uint16_t number) const;

    std::vector<CBZMsg> m_messages;
    int m_cursor = 0;
    int m_sortColumn = 0;
    bool m_ascending = true;
};

// The message file of the project at path: ".mmd" for power-up messages, else ".mad".
QString MessageFilePath(const QString& path, bool powerUp);
