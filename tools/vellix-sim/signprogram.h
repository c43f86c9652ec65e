#pragma once

#include <QtGlobal>
#include <cstdint>
#include <optional>
#include <vector>

#include "messages/bzmsg.h"
#include "project/marqueecomgroup.h"
#include "project/projectattributes.h"
#include "tools/vellix-sim/simprogram.h"
#include "tools/vellix-sim/simtagdatabase.h"

// One stored message as the sign reads it back from its record.
struct SignMessage {
    quint16 identifier = 0;  // as stored: power-up messages from 65001
    CBZMsg message;
    bool networkAddressed = false;  // the record names a marquee or marquee group
};

// What the sign runs: the program the editor wrote, decoded. Records that do
// not decode are left out, as a sign skips what it cannot read.
struct SignProgram {
    CProjectAttributes attributes;  // the defaults when none were written
    std::vector<SignMessage> messages;  // ordinary ones, by identifier
    std::vector<SignMessage> powerUpMessages;  // by identifier
    SimTagDatabase tags;
    std::vector<CMarqueeComGroup> networkEntries;  // the named marquees and groups of 100

    static SignProgram Decode(const SimProgram& program);

    const SimTagEntry* FindTag(quint16 index) const;
    const SimTagEntry* FindTagByName(const QByteArray& name) const;  // without regard to case
};
