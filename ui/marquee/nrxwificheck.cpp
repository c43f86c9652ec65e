#include "ui/marquee/nrxwificheck.h"

#include "base/messageids.h"
#include "base/showmessage.h"
#include "ui/common/waitcursor.h"

WifiCheckResult CheckThisComputerForNrxWifi()
{
    return wificheck::CheckNrxWifi(wificheck::SystemAdapters(), [] { return wificheck::ProbeAccessPoint(); });
}

void ShowNrxWifiCheck(const NrxWifiCheck& check)
{
    WifiCheckResult result;
    {
        const CWaitCursor wait;
        result = check();
    }
    // Without a wireless adapter the check finds nothing to say; an empty box
    // would leave the user guessing.
    if (result.text.isEmpty())
        result.text = wificheck::AccessPointListText({});
    ShowMessageText(result.text, MessageBoxType::Ok |
                                     (result.connectedToNrx ? MessageBoxType::IconInformation : MessageBoxType::IconError));
}
