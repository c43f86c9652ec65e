#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <map>

#include "tools/vellix-sim/simtagwidths.h"

struct SimTagInitialValue {
    quint8 retentive = 0;
    QByteArray value;  // the tag's width in bytes
};

// The records of the tag initial values block (command 88): LE16 total
// length, then LE16 tag index, retentive flag, and the value in the width the
// tag database gives the tag. A record carries no length, so reading stops at
// the first one whose tag the database does not name or that is cut short.
// A tag's first record counts.
std::map<quint16, SimTagInitialValue> SimTagInitialValuesOf(const QByteArray& block,
                                                           const std::map<quint16, SimTagWidth>& widths);
