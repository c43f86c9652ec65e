#pragma once

class CCorvelMarqueeApp;
class CEditorShell;
class QWidget;

// "&Print...": the print dialog, then the chosen sections on a printer (each
// section its own print job, after one printer dialog), in a preview window,
// or in a PDF file.
void RunProjectPrint(CCorvelMarqueeApp& app, QWidget* parent);
// Gives the main window its Print command.
void InstallPrintCommand(CEditorShell& shell, CCorvelMarqueeApp& app);
