#pragma once

class CCorvelMarqueeApp;
class CEditorShell;

// Registers the dialogs of the on-line operations with the main window:
// Monitor Tags, Diagnostics, Set Group and Unit Number, Ethernet Setup,
// Upgrade Firmware and Update PLC Driver.
void InstallOnlineOperationDialogs(CEditorShell& shell, CCorvelMarqueeApp& app);
