/*
 * Gates on-line operations on the connection kind: only QZEther needs the PLC drivers'
 * configuration, and only then is the command interface switched to that configuration's card.
 */
#include "comm/onlinelink.h"

#include "app/corvelmarqueeapp.h"
#include "base/messageids.h"
#include "base/showmessage.h"
#include "comm/comminterface.h"
#include "tags/plcdrivermanager.h"

bool OnlineLinkReady(CCorvelMarqueeApp& app)
{
    return app.GetCommMode() != CommMode::QZEther || app.PlcDrivers().ConfigurationContext() != nullptr;
}

bool UseOnlineLink(CCorvelMarqueeApp& app, CCommInterface& comm)
{
    if (app.GetCommMode() != CommMode::QZEther)
        return true;
    // Unlike OnlineLinkReady, this path tells the user why with C45.
    if (!OnlineLinkReady(app)) {
        ShowMessage(IDS_ERR_C45_QZETHER_NOT_INITIALIZED, MessageBoxType::Ok | MessageBoxType::IconInformation);
        return false;
    }
    comm.UseQZEtherCardOf(app.PlcDrivers());
    return true;
}
