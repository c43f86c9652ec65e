#pragma once

#include <QString>

class CCorvelMarqueeApp;
class CEditorShell;
class CProjectUndo;
class QWidget;

// The Setup menu's "Export Messages", "Import Messages" and their power-up twins.
void InstallMessageFileCommands(CEditorShell& shell, CCorvelMarqueeApp& app);

// Asks for the file and writes the messages of the kind to it.
bool RunMessageExport(CCorvelMarqueeApp& app, QWidget* parent, bool powerUp, bool spreadsheet);
// Asks to go on and for the file (path, when given, is taken instead), reads
// it into the clipboard of the kind, reports, and opens the paste dialog on
// what was read.
// With undo, the paste each ends in is kept there.
bool RunMessageImport(CCorvelMarqueeApp& app, QWidget* parent, bool powerUp, bool spreadsheet,
                      const QString& path = {}, CProjectUndo* undo = nullptr);
// "Paste Messages...": rows another program left on the system clipboard
// are read into the clipboard of the kind first; then the paste dialog.
// true when messages were pasted.
bool RunMessagePaste(CCorvelMarqueeApp& app, QWidget* parent, bool powerUp, CProjectUndo* undo = nullptr);
// The paste dialog on the clipboard of the kind as it stands.
bool RunPasteDialog(CCorvelMarqueeApp& app, QWidget* parent, bool powerUp, CProjectUndo* undo = nullptr);
