#pragma once

class CCorvelMarqueeApp;
class CEditorShell;
class QWidget;

// The Marquee menu's single operations, each with its question, its progress
// window and its outcome message.
void RunMarqueeInformation(CCorvelMarqueeApp& app, QWidget* parent);
void RunMarqueeTimeDate(CCorvelMarqueeApp& app, QWidget* parent);
void RunMarqueeReboot(CCorvelMarqueeApp& app, QWidget* parent);
void RunMarqueeClearProgram(CCorvelMarqueeApp& app, QWidget* parent);
void RunMarqueeRamToFlash(CCorvelMarqueeApp& app, QWidget* parent);
void RunMarqueeFlashToRam(CCorvelMarqueeApp& app, QWidget* parent);

// Whether the marquee last read reported user flash.
bool LastMarqueeHasFlash();

// Registers those, and "Write Program To Marquee", with the main window.
void InstallMarqueeOperations(CEditorShell& shell, CCorvelMarqueeApp& app);
