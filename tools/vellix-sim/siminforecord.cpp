/*
 * Lays out the 100-byte command 18 record in the order the header lists, appending each field in
 * sequence and padding the rest with zeros. The firmware revision comes from the state when an
 * upload has named one, and otherwise from the built-in default. Free memory is derived from the
 * configured user memory and the current program size.
 */
#include "tools/vellix-sim/siminforecord.h"

#include "drivers/api/littleendian.h"

namespace {

void AppendDriver(QByteArray& out, const SimDriver& driver)
{
    AppendU8(out, driver.family);
    AppendU8(out, driver.model);
    AppendU8(out, quint8(driver.revision));
}

}  // namespace

QByteArray CSimInfoRecord::Build(const SimState& state, const SimSettings& settings)
{
    const quint32 programSize = quint32(state.program.Size());
    QByteArray out;
    AppendU8(out, settings.typeCode);
    AppendU8(out, quint8(kHardwareRevision));
    AppendU8(out, quint8(kBootRevisionLetter));
    AppendU8(out, kBootRevisionNumber);
    const SimFirmwareRevision firmware =
        state.firmware.value_or(SimFirmwareRevision{kFirmwareRevisionLetter, kFirmwareRevisionNumber});
    AppendU8(out, quint8(firmware.letter));
    AppendU8(out, firmware.number);
    AppendU32(out, kExecFlashSize);
    AppendU32(out, kUserFlashSize);
    AppendU32(out, quint32(settings.userMemory));
    // For example, 65536 bytes of user memory and a 1000-byte program report 64536 free.
    AppendU32(out, quint32(settings.userMemory) - programSize);
    AppendU32(out, programSize);
    AppendDriver(out, state.drivers[0]);
    AppendU8(out, 0);  // 29: unused
    AppendU8(out, 0);  // 30..32: no option board
    AppendU8(out, 0);
    AppendU8(out, 0);
    AppendU32(out, kSystemMemory);
    AppendU32(out, kDriverMemory);
    AppendDriver(out, state.drivers[1]);
    // The appended fields end at byte 44, so resize pads bytes 44 to 99 with zeros.
    out.resize(kSize, '\0');
    return out;
}
