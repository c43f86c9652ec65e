#pragma once

#include <QByteArray>

#include "tools/vellix-sim/simsettings.h"
#include "tools/vellix-sim/simstate.h"

// The answer to command 18, the marquee's description of itself (100 bytes):
//   0 type code, 1 hardware revision, 2/3 boot revision letter and number,
//   4/5 firmware revision letter and number, 6 exec flash size, 10 user flash
//   size, 14 total user memory, 18 free memory, 22 program size (LE32 each),
//   26/27/28 PLC 1 driver family, model, revision, 30 option board id,
//   31/32 its revisions, 33 system memory, 37 driver memory (LE32),
//   41/42/43 PLC 2 driver family, model, revision; the rest zero.
class CSimInfoRecord {
public:
    static constexpr int kSize = 100;
    static constexpr char kHardwareRevision = 'A';
    static constexpr char kBootRevisionLetter = 'B';
    static constexpr quint8 kBootRevisionNumber = 1;
    static constexpr char kFirmwareRevisionLetter = 'C';
    static constexpr quint8 kFirmwareRevisionNumber = 3;
    static constexpr quint32 kExecFlashSize = 4 * 1024 * 1024;
    static constexpr quint32 kUserFlashSize = 2 * 1024 * 1024;
    static constexpr quint32 kSystemMemory = 512 * 1024;
    static constexpr quint32 kDriverMemory = 256 * 1024;

    static QByteArray Build(const SimState& state, const SimSettings& settings);
};
