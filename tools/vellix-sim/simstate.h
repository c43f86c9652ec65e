#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <array>
#include <map>
#include <optional>

#include "tools/vellix-sim/simprogram.h"

// The PLC driver a marquee runs for one of its two PLC ports, as its upload
// named it.
struct SimDriver {
    quint8 family = 0;
    quint8 model = 0;
    char revision = 0;
    quint32 size = 0;

    bool operator==(const SimDriver&) const = default;
};

// The firmware a marquee runs, once one has been loaded into it.
struct SimFirmwareRevision {
    char letter = 0;
    quint8 number = 0;

    bool operator==(const SimFirmwareRevision&) const = default;
};

// Everything a marquee keeps between two requests, and between two runs when
// it has a state file.
struct SimState {
    static constexpr quint16 kDefaultAddress = 0x1001;  // group 1, unit 1

    quint16 address = kDefaultAddress;
    SimProgram program;
    std::optional<SimProgram> flash;
    std::array<SimDriver, 2> drivers;  // PLC 1 and PLC 2
    QByteArray ethernetSetup;          // command 102, as sent
    QByteArray networkSetup;           // command 118, as sent
    std::map<quint16, QByteArray> tagValues;  // command 55, by tag number
    QByteArray monitoredTags;                 // command 85, as sent
    std::optional<SimFirmwareRevision> firmware;  // the last firmware loaded

    bool operator==(const SimState&) const = default;
};
