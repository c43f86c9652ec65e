#pragma once

#include <QByteArray>
#include <cstddef>
#include <optional>
#include <vector>

#include "messages/bzmsglist.h"

// Messages with their places, held compressed while nothing reads them: the
// undo history keeps what a step took away this way, so that a hundred
// deletes of a full list stay small. Unpacking gives back every stored field
// exactly, the trigger a record named included; the preview layout is not kept.
class CPackedMessages {
public:
    CPackedMessages() = default;
    explicit CPackedMessages(const std::vector<CBZMsgList::PlacedMessage>& placed);

    std::vector<CBZMsgList::PlacedMessage> Unpack() const;
    std::size_t Count() const { return m_count; }
    bool Empty() const { return m_count == 0; }
    // What the packed messages take, for the benchmarks.
    std::size_t Bytes() const { return std::size_t(m_packed.size()); }

    // The uncompressed form: a run of messages back to back. None when the
    // bytes end inside a message or hold more or fewer than count.
    static QByteArray Encode(const std::vector<CBZMsgList::PlacedMessage>& placed);
    static std::optional<std::vector<CBZMsgList::PlacedMessage>> Decode(const QByteArray& bytes, std::size_t count);

private:
    QByteArray m_packed;
    std::size_t m_count = 0;
};
