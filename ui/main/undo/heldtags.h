#pragma once

#include <QByteArray>

#include "tags/packedtagdatabase.h"

// The tag database a step replaced, packed, and a print of the database the
// step left in the project. An edit the history does not hold (a tag added
// from the message editor, say) may change the tags after the step; putting
// the held database back then would silently lose that edit, so the swap is
// refused while the project's tags are not the ones the step left.
class CHeldTags {
public:
    CHeldTags(const CTagDatabase& replaced, const CTagDatabase& left);

    // Puts the held database in place of tags and holds what was there;
    // false, and nothing changed, when tags are not what the step left.
    bool SwapWith(CTagDatabase& tags);

private:
    static QByteArray Print(const QByteArray& encoded);

    CPackedTagDatabase m_held;
    QByteArray m_heldPrint;
    QByteArray m_leftPrint;
};
