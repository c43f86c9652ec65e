#pragma once

class CCorvelMarqueeApp;
class CEditorShell;
class QWidget;

// Registers the tag editor's dialogs with the main window's commands:
// "&Tag Database...", "Tag Cross &Reference..." and "&Default Tag Datatype...".
void InstallTagDialogs(CEditorShell& shell, CCorvelMarqueeApp& app);

// "&Default Tag Datatype...": the two defaults of the open project.
void RunDefaultTagDatatype(CCorvelMarqueeApp& app, QWidget* parent);
