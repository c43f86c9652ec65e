// Reads arbitrary bytes as the reply to command 18. Besides memory errors it
// traps when a reply of 44 bytes or more is refused, a shorter one taken, or
// the kept bytes are not the reply's first 44.
#include <QByteArray>
#include <cstddef>
#include <cstdint>

#include "comm/marqueeinfo.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray reply(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const std::optional<MarqueeInfo> info = MarqueeInfo::Parse(reply);
    if (info.has_value() != (reply.size() >= MarqueeInfo::kSize))
        __builtin_trap();
    if (!info)
        return 0;
    if (info->Bytes() != reply.left(MarqueeInfo::kSize))
        __builtin_trap();
    if (info->TypeCode() == 1 && data[1] == 0 && data[2] == 0 && data[3] == 0)
        __builtin_trap();
    (void)info->FirmwareVersionText();
    (void)info->BootVersionText();
    (void)info->HasPlc2Driver();
    (void)info->PlcDriverId(1);
    (void)(info->ExecFlash() + info->UserFlash() + info->TotalUserMemory() + info->FreeMemory()
           + info->UserProgramSize() + info->SystemMemory() + info->DriverMemory());
    return 0;
}
