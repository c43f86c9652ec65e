#include "ui/marquee/connectiontest.h"

#include "app/corvelmarqueeapp.h"
#include "base/messageids.h"
#include "base/showmessage.h"
#include "comm/comminterface.h"
#include "comm/connectionsettings.h"
#include "ui/common/waitcursor.h"

namespace {

// The card's link needs the configuration of the driver that owns it.
bool PrepareQZEther(CCorvelMarqueeApp& app)
{
    CPlcDriverManager& drivers = app.PlcDrivers();
    if (!drivers.IsConfigurationInitialized()) {
        ShowMessage(IDS_ETHERNET_NOT_CONFIGURED, MessageBoxType::Ok | MessageBoxType::IconInformation);
        if (!drivers.InitializeConfiguration())
            return false;
    }
    return true;
}

}  // namespace

bool TestConnection(CCorvelMarqueeApp& app)
{
    const CommMode mode = app.GetCommMode();
    const bool qzEther = mode == CommMode::QZEther;
    if (qzEther && !PrepareQZEther(app))
        return false;
    app.SetEthernetConfigured(qzEther);

    CCommInterface comm;
    if (qzEther)
        comm.UseQZEtherCardOf(app.PlcDrivers());
    if (!comm.Connect())
        return false;
    // Serial ports and modems open while connecting; a network link would
    // only open with the first command.
    if (qzEther || connectionsettings::IsNetworkKind(mode)) {
        int status = 0;
        {
            const CWaitCursor wait;
            status = comm.Connection().InitializeCommMode();
        }
        if (status != 0) {
            comm.ReportCommError(status, 0);
            return false;
        }
    }
    return true;
}
