#pragma once

class CCorvelMarqueeApp;
class CEditorShell;

// Gives the main window "Project Attributes...", "Marquee Database...", the
// About box and "Help Topics...".
void InstallProjectDialogs(CEditorShell& shell, CCorvelMarqueeApp& app);
