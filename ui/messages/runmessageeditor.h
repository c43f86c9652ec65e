#pragma once

#include <optional>

class CCorvelMarqueeApp;
class CProjectUndo;
class QWidget;

// Opens the message editor for number (none: a new message) in the ordinary
// or the power-up list; true when a message was applied. The lists and
// totals on screen follow every apply.
// Each apply is kept in undo when there is one.
bool RunMessageEditor(CCorvelMarqueeApp& app, QWidget* parent, std::optional<int> number, bool powerUp,
                      CProjectUndo* undo = nullptr);
