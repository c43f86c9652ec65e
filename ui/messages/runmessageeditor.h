#pragma once

#include <optional>

class CCorvelMarqueeApp;
class QWidget;

// Opens the message editor for number (none: a new message) in the ordinary
// or the power-up list; true when a message was applied. The lists and
// totals on screen follow every apply.
bool RunMessageEditor(CCorvelMarqueeApp& app, QWidget* parent, std::optional<int> number, bool powerUp);
