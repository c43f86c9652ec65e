#pragma once

class CCorvelMarqueeApp;
class CEditorShell;

// Gives the main window the dialogs the other areas of the editor build.
void InstallEditorDialogs(CEditorShell& shell, CCorvelMarqueeApp& app);
