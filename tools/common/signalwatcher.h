#pragma once

#include <QSocketNotifier>
#include <functional>
#include <memory>

// Calls back from the event loop on SIGINT or SIGTERM while it lives. The
// handler only writes a byte to a socket pair; the callback runs outside the
// signal's context, whenever the thread lets its events run. One at a time.
class CSignalWatcher {
public:
    explicit CSignalWatcher(std::function<void()> onSignal);
    ~CSignalWatcher();
    CSignalWatcher(const CSignalWatcher&) = delete;
    CSignalWatcher& operator=(const CSignalWatcher&) = delete;

    bool IsReady() const { return m_notifier != nullptr; }

private:
    std::function<void()> m_onSignal;
    std::unique_ptr<QSocketNotifier> m_notifier;
};
