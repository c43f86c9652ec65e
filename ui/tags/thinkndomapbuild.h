#pragma once

#include <QString>

class CCorvelMarqueeApp;
class QWidget;

// Builds the open project's tags from a Think and Do map file, on the PLC
// whose driver is a Think-n-Do one (else PLC 1), with progress, and shows the
// report of lines skipped and tags made internal. False when the file was refused.
bool BuildTagsFromThinkNDoMap(CCorvelMarqueeApp& app, const QString& mapFile, QWidget* parent);
