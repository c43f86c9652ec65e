#pragma once

#include <QString>
#include <QStringList>

class CCorvelMarqueeApp;

// What "vellix marquee write" and "read" are asked to do.
struct TransferRequest {
    QString file;
    // One marquee each; several are written at once, each by its own process.
    QStringList connections;
    bool verify = false;
    // What every marquee's process repeats: --yes/--no, and --group, --unit.
    QStringList globalFlags;
    QStringList addressOptions;
};

// Writes the project file into every marquee (verifying it by reading it
// back when asked) and ends with one line per marquee: connection, outcome,
// bytes, seconds and the verification. 0 when every marquee took the project.
int RunMarqueeWrite(CCorvelMarqueeApp& app, const TransferRequest& request);
// Reads the marquee's project into a project file. 0 when read.
int RunMarqueeRead(CCorvelMarqueeApp& app, const TransferRequest& request);
