#pragma once

#include <QString>
#include <functional>

class CCorvelMarqueeApp;
class QWidget;

// Reads the marquee's project in its progress window, lets the user save it
// under a name ("Save Downloaded Project As") and opens it for editing
// off-line. Any open project is closed first. False when nothing was opened;
// the temporary files of the read never stay behind.
// chooseName stands in for the save dialog in tests: it returns the chosen
// file, empty for Cancel.
bool ReadProjectFromMarquee(CCorvelMarqueeApp& app, QWidget* parent,
                            const std::function<QString()>& chooseName = {});
