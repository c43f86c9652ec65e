/*
 * Wraps the 44-byte reply to command 18 and reads each field at a fixed offset. A process-wide
 * copy of the last successful read is kept behind a mutex, so Remember, LastRead and Forget can
 * run from different threads.
 */
#include "comm/marqueeinfo.h"

#include <mutex>

namespace {

std::mutex& LastReadMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::optional<MarqueeInfo>& StoredLastRead()
{
    // A function-local static, created on first use.
    static std::optional<MarqueeInfo> info;
    return info;
}

QString VersionText(char letter, quint8 number)
{
    return QString::asprintf("%c.%d", letter, int(number));
}

}  // namespace

std::optional<MarqueeInfo> MarqueeInfo::Parse(const QByteArray& reply)
{
    if (reply.size() < kSize)
        return std::nullopt;
    return MarqueeInfo(reply.left(kSize));
}

std::optional<MarqueeInfo> MarqueeInfo::LastRead()
{
    const std::lock_guard lock(LastReadMutex());
    // Returns a copy, so callers never hold the lock.
    return StoredLastRead();
}

void MarqueeInfo::Remember(const MarqueeInfo& info)
{
    const std::lock_guard lock(LastReadMutex());
    StoredLastRead() = info;
}

void MarqueeInfo::Forget()
{
    const std::lock_guard lock(LastReadMutex());
    StoredLastRead().reset();
}

quint8 MarqueeInfo::TypeCode() const
{
    // Example: bytes 01 00 00 00 read as 1, giving kOldFirmwareType (208). Otherwise byte 0 is the
    // type.
    return Le32(0) == 1 ? kOldFirmwareType : Byte(0);
}

QString MarqueeInfo::BootVersionText() const
{
    return VersionText(BootLetter(), BootNumber());
}

QString MarqueeInfo::FirmwareVersionText() const
{
    return VersionText(FirmwareLetter(), FirmwareNumber());
}

quint32 MarqueeInfo::Le32(int offset) const
{
    // Little-endian: bytes 01 02 00 00 give 0x0201, which is 513.
    return quint32(Byte(offset)) | quint32(Byte(offset + 1)) << 8 | quint32(Byte(offset + 2)) << 16
           | quint32(Byte(offset + 3)) << 24;
}
