/*
 * Runs each Marquee-menu operation as one or two command-interface calls and returns false or none
 * as soon as a call fails. Reading the information chains three steps: the marquee info's type
 * code picks both the identification command and the parser for its bytes, and the info with the
 * decoded Ethernet identity is then passed to MarqueeInformation::Describe.
 */
#include "comm/onlineoperations.h"

#include "app/corvelmarqueeapp.h"
#include "comm/comminterface.h"

namespace {
constexpr quint8 kIdentification = 103;
constexpr quint8 kSecondIdentification = 119;
// What the Quorra family is told after its memory was cleared.
constexpr quint8 kProgramCleared = 2;
}  // namespace

std::optional<MarqueeInformation> COnlineOperations::ReadInformation()
{
    const std::optional<MarqueeInfo> info = m_comm.ReadMarqueeInfo();
    if (!info)
        return std::nullopt;
    // The parser below must match the command the bytes came from, so one flag chooses both.
    const bool ondrel = m_app.Panel().IsOndrelMarquee(info->TypeCode());
    const std::optional<QByteArray> identification =
        m_comm.ReadIdentificationBytes(ondrel ? kSecondIdentification : kIdentification);
    if (!identification)
        return std::nullopt;
    const EthernetIdentity ethernet = ondrel ? EthernetIdentity::FromSecondIdentification(*identification)
                                             : EthernetIdentity::FromIdentification(*identification);
    return MarqueeInformation::Describe(m_app, *info, ethernet);
}

bool COnlineOperations::ClearProgram()
{
    if (!m_comm.ClearMemory())
        return false;
    // For a marquee outside the Quorra family the cleared memory is already success; a Quorra
    // marquee also needs the cleared notice, and a failed notice fails the whole operation.
    return !m_app.IsQuorraMarquee() || m_comm.SendFileCommand(kProgramCleared);
}

bool COnlineOperations::FlashToRam()
{
    return m_comm.CopyFlashToRam();
}

bool COnlineOperations::RamToFlash()
{
    return m_comm.CopyRamToFlash();
}

bool COnlineOperations::Reboot()
{
    return m_comm.WarmStart();
}

std::optional<ClockRecord> COnlineOperations::ReadClock()
{
    const std::optional<QByteArray> bytes = m_comm.ReadClock();
    return bytes ? ClockRecord::Parse(*bytes) : std::nullopt;
}

bool COnlineOperations::SetClock(const ClockRecord& clock)
{
    return m_comm.SetClock(clock.Bytes());
}
