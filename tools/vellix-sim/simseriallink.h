#pragma once

#include <QSerialPort>
#include <memory>

#include "tools/vellix-sim/simconnection.h"

// The marquee's serial side: a device or pseudo-terminal at 9600 8N1, raw.
// A serial line cannot be dropped; a reply cut short by --drop-after is all
// the editor gets, and the count starts again.
class CSimSerialLink {
public:
    CSimSerialLink(CSimMarquee& marquee, bool corruptChecksum, CSimSession::StateSaver saveState,
                   SimLinkFaults faults);

    bool Open(const QString& device);
    QString ErrorString() const { return m_port.errorString(); }

private:
    QSerialPort m_port;
    CSimMarquee& m_marquee;
    bool m_corruptChecksum;
    CSimSession::StateSaver m_saveState;
    SimLinkFaults m_faults;
    std::unique_ptr<CSimConnection> m_connection;
};
