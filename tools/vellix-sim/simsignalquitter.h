#pragma once

#include <QSocketNotifier>
#include <memory>

// Ends the event loop on SIGINT or SIGTERM. The handler only writes a byte to
// a socket pair; the loop reads it and quits, outside the signal's context.
class CSimSignalQuitter {
public:
    CSimSignalQuitter();
    ~CSimSignalQuitter();
    CSimSignalQuitter(const CSimSignalQuitter&) = delete;
    CSimSignalQuitter& operator=(const CSimSignalQuitter&) = delete;

    bool IsReady() const { return m_notifier != nullptr; }

private:
    std::unique_ptr<QSocketNotifier> m_notifier;
};
