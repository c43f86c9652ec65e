#pragma once

class CCorvelMarqueeApp;
class CEditorShell;
class CProjectUndo;
class QWidget;

// Registers the tag editor's dialogs with the main window's commands:
// "&Tag Database...", "Tag Cross &Reference..." and "&Default Tag Datatype...".
void InstallTagDialogs(CEditorShell& shell, CCorvelMarqueeApp& app);

// "&Default Tag Datatype...": the two defaults of the open project; a change is a step of undo.
void RunDefaultTagDatatype(CCorvelMarqueeApp& app, QWidget* parent, CProjectUndo* undo = nullptr);
