#include "comm/groupunitchange.h"

#include "app/corvelmarqueeapp.h"
#include "base/messageids.h"
#include "base/showmessage.h"
#include "comm/comminterface.h"

namespace groupunitchange {

bool Accepts(int group, int unit)
{
    if (group != 0 || unit != 0)
        return true;
    ShowMessage(IDS_ERR_M31_UNIT_NUMBER_ZERO, MessageBoxType::Ok | MessageBoxType::IconError);
    return false;
}

quint16 AddressOf(int group, int unit)
{
    return quint16(((group & kHighestGroup) << 12) | (unit & kHighestUnit));
}

bool Apply(CCorvelMarqueeApp& app, CCommInterface& comm, int group, int unit)
{
    const quint16 previous = app.GroupAndUnit();
    const quint16 address = AddressOf(group, unit);
    // The marquee's own address is not known; every marquee on the line hears 0.
    app.SetGroupAndUnit(0);
    const bool sent = comm.SetGroupAndUnit(address);
    // Left at 0, every later command would go unanswered without a word.
    app.SetGroupAndUnit(sent ? address : previous);
    return sent;
}

void ShowOutcome(bool changed)
{
    if (changed)
        ShowMessage(IDS_GROUP_AND_UNIT_CHANGED, MessageBoxType::Ok | MessageBoxType::IconInformation);
    else
        ShowMessage(IDS_ERR_C60_UNABLE_TO_SET_GROUP_AND_UNIT, MessageBoxType::Ok | MessageBoxType::IconError);
}

}  // namespace groupunitchange
