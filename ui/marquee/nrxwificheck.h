#pragma once

#include <functional>

#include "comm/wificheck.h"

// Runs a Wi-Fi check under the wait cursor and shows what it found: an
// information box for a confirmed NRX connection, an error box otherwise.
using NrxWifiCheck = std::function<WifiCheckResult()>;

// The check of this computer's adapters and the marquee's access point.
WifiCheckResult CheckThisComputerForNrxWifi();
void ShowNrxWifiCheck(const NrxWifiCheck& check);
