#include "ui/main/undo/heldtags.h"

#include <QCryptographicHash>

CHeldTags::CHeldTags(const CTagDatabase& replaced, const CTagDatabase& left)
    : m_held(replaced), m_leftPrint(Print(left))
{
}

QByteArray CHeldTags::Print(const CTagDatabase& tags)
{
    return QCryptographicHash::hash(CPackedTagDatabase::Encode(tags), QCryptographicHash::Sha256);
}

bool CHeldTags::SwapWith(CTagDatabase& tags)
{
    if (Print(tags) != m_leftPrint)
        return false;
    m_held.SwapWith(tags);
    m_leftPrint = Print(tags);
    return true;
}
