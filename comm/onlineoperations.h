#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

#include "comm/clockrecord.h"
#include "comm/marqueeinformation.h"

class CCommInterface;
class CCorvelMarqueeApp;

// The single operations of the Marquee menu, each as the commands it sends;
// the command layer has shown any failure when one returns false or none.
// The questions before and the outcome after belong to the caller.
class COnlineOperations {
public:
    // The status text of each operation.
    static QString InformationText() { return QStringLiteral("Getting Marquee information..."); }
    static QString ClearText() { return QStringLiteral("Clearing Marquee memory..."); }
    static QString FlashToRamText() { return QStringLiteral("Sending program from Flash to RAM..."); }
    static QString RamToFlashText() { return QStringLiteral("Sending program from RAM to Flash..."); }
    static QString RebootText() { return QStringLiteral("Rebooting Marquee..."); }
    static QString ReadClockText() { return QStringLiteral("Getting time and date from Marquee..."); }
    static QString SendClockText() { return QStringLiteral("Sending Time and Date to Marquee..."); }

    COnlineOperations(CCorvelMarqueeApp& app, CCommInterface& comm) : m_app(app), m_comm(comm) {}

    // 18, then the identification: 119 for an Ondrel marquee, 103 for the others.
    std::optional<MarqueeInformation> ReadInformation();
    // 11, then 105 with 2 for the Quorra family.
    bool ClearProgram();
    bool FlashToRam();  // 61
    bool RamToFlash();  // 60
    bool Reboot();      // 4
    std::optional<ClockRecord> ReadClock();  // 12
    bool SetClock(const ClockRecord& clock);  // 13

private:
    CCorvelMarqueeApp& m_app;
    CCommInterface& m_comm;
};
