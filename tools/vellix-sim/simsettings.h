#pragma once

#include <QtGlobal>
#include <optional>

#include "tools/vellix-sim/simprogram.h"

// How one marquee is built and how it misbehaves on purpose.
struct SimSettings {
    quint8 typeCode = 209;
    // The user memory the program may fill; free memory is what it does not.
    qsizetype userMemory = SimProgram::kCapacity;
    // That command code (0xF0/0xF1 for upload chunks) is answered with
    // failStatus and not carried out.
    std::optional<quint8> failCommand;
    int failStatus = 0;
    // Memory that fails the memory test (command 39) of every kind that covers it.
    bool ramFault = false;
    bool flashFault = false;
};
