#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <optional>

#include "tools/vellix-sim/signviewoptions.h"
#include "tools/vellix-sim/simsettings.h"

// The command line of vellix-sim.
struct SimOptions {
    QString listenHost = QStringLiteral("127.0.0.1");
    quint16 listenPort = 10001;
    QString serialDevice;  // empty: TCP only
    std::optional<quint16> address;  // --group/--unit; none keeps the stored one
    QString stateFile;
    SimSettings settings;
    std::optional<qint64> dropAfterBytes;
    int delayMs = 0;
    int baud = 0;  // 0: unpaced
    bool corruptChecksum = false;
    SignViewOptions view;

    struct Parsed;
    // arguments[0] is the program name.
    static Parsed Parse(const QStringList& arguments);
};

struct SimOptions::Parsed {
    SimOptions options;
    QString error;  // empty when the command line was understood
    QString help;   // --help: the text to show instead of running
};
