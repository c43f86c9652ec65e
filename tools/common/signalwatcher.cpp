/*
 * Turns SIGINT and SIGTERM into a callback on the event loop through a socket pair: the handler
 * writes one byte to one end, a QSocketNotifier on the other end wakes the loop, and the slot
 * reads the byte and calls onSignal. The pair is process-wide, so while one watcher holds it a
 * later one gets no notifier and is not ready.
 */
#include "tools/common/signalwatcher.h"

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A signal handler can reach nothing else.
int g_signalPair[2] = {-1, -1};

void OnSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(g_signalPair[0], &byte, 1);
}

}  // namespace

CSignalWatcher::CSignalWatcher(std::function<void()> onSignal) : m_onSignal(std::move(onSignal))
{
    if (g_signalPair[0] >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalPair) != 0)
        return;
    m_notifier = std::make_unique<QSocketNotifier>(g_signalPair[1], QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [this] {
        char byte = 0;
        [[maybe_unused]] const ssize_t read = ::read(g_signalPair[1], &byte, 1);
        m_onSignal();
    });
    struct sigaction action = {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
}

CSignalWatcher::~CSignalWatcher()
{
    if (!m_notifier)
        return;
    ::signal(SIGINT, SIG_DFL);
    ::signal(SIGTERM, SIG_DFL);
    m_notifier.reset();
    ::close(g_signalPair[0]);
    ::close(g_signalPair[1]);
    g_signalPair[0] = g_signalPair[1] = -1;
}
