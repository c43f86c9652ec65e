#include "ui/main/undo/heldtags.h"

#include <QCryptographicHash>
#include <utility>

CHeldTags::CHeldTags(const CTagDatabase& replaced, const CTagDatabase& left)
    : m_leftPrint(Print(CPackedTagDatabase::Encode(left)))
{
    const QByteArray encoded = CPackedTagDatabase::Encode(replaced);
    m_held = CPackedTagDatabase(encoded, replaced.Size());
    m_heldPrint = Print(encoded);
}

QByteArray CHeldTags::Print(const QByteArray& encoded)
{
    return QCryptographicHash::hash(encoded, QCryptographicHash::Sha256);
}

// The project's tags are encoded once: their print is checked, and the same
// bytes are what is held afterwards.
bool CHeldTags::SwapWith(CTagDatabase& tags)
{
    const QByteArray encoded = CPackedTagDatabase::Encode(tags);
    const QByteArray print = Print(encoded);
    if (print != m_leftPrint)
        return false;
    CTagDatabase held = m_held.Unpack();
    m_held = CPackedTagDatabase(encoded, tags.Size());
    tags = std::move(held);
    m_leftPrint = std::exchange(m_heldPrint, print);
    return true;
}
