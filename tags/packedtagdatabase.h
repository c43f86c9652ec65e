#pragma once

#include <QByteArray>
#include <cstddef>
#include <optional>

#include "tags/tagdatabase.h"

// A tag database held compressed while nothing reads it: the undo history
// keeps the database a step replaced this way. Unpacking gives back every
// tag with every field, in the order the database had them.
class CPackedTagDatabase {
public:
    CPackedTagDatabase() = default;
    explicit CPackedTagDatabase(const CTagDatabase& database);
    // From Encode's bytes of a database of size tags.
    CPackedTagDatabase(const QByteArray& encoded, int size);

    CTagDatabase Unpack() const;
    // Puts the database held in place of database, and holds what was there.
    void SwapWith(CTagDatabase& database);
    int Size() const { return m_size; }
    // What the packed database takes, for the benchmarks.
    std::size_t Bytes() const { return std::size_t(m_packed.size()); }

    // The uncompressed form: the tags back to back. None when the bytes end
    // inside a tag or hold more or fewer than size.
    static QByteArray Encode(const CTagDatabase& database);
    static std::optional<CTagDatabase> Decode(const QByteArray& bytes, int size);

private:
    QByteArray m_packed;
    int m_size = 0;
};
