/*
 * Owns the monitored tag list and the worker thread that polls it. Callers edit the list and queue
 * writes under m_mutex; each cycle Run copies them out, sends the writes, polls through a
 * CTagMonitorPoller on its own connection and passes the values on, until monitoring is switched
 * off or a command fails.
 */
#include "comm/tagmonitor.h"

#include <algorithm>
#include <system_error>

#include "base/messageids.h"
#include "base/showmessage.h"
#include "comm/comminterface.h"
#include "comm/tagmonitorpoller.h"

CTagMonitor::CTagMonitor()
    : m_connectionFactory([] { return std::make_unique<CCommInterface>(); })
{
}

CTagMonitor::~CTagMonitor()
{
    Stop();
}

bool CTagMonitor::Add(const MonitoredTag& tag)
{
    const std::lock_guard lock(m_mutex);
    // Matching is by index alone, so a second tag with the same index counts as added without
    // replacing the first.
    if (std::any_of(m_tags.begin(), m_tags.end(), [&tag](const MonitoredTag& t) { return t.index == tag.index; }))
        return true;
    if (int(m_tags.size()) >= kMaxTags) {
        ShowMessage(IDS_MAX_MONITORED_TAGS, MessageBoxType::Ok | MessageBoxType::IconInformation, kMaxTags);
        return false;
    }
    m_tags.push_back(tag);
    m_changed = true;
    return true;
}

bool CTagMonitor::Remove(quint16 index)
{
    const std::lock_guard lock(m_mutex);
    const auto removed = std::remove_if(m_tags.begin(), m_tags.end(), [index](const MonitoredTag& t) { return t.index == index; });
    if (removed == m_tags.end())
        return false;
    m_tags.erase(removed, m_tags.end());
    m_changed = true;
    return true;
}

std::vector<MonitoredTag> CTagMonitor::Tags() const
{
    const std::lock_guard lock(m_mutex);
    return m_tags;
}

int CTagMonitor::Count() const
{
    const std::lock_guard lock(m_mutex);
    return int(m_tags.size());
}

void CTagMonitor::QueueWrite(const QByteArray& request)
{
    const std::lock_guard lock(m_mutex);
    m_writes.push_back(request);
}

bool CTagMonitor::Start()
{
    if (m_monitoring)
        return true;
    // A worker that ended by itself is still to be joined.
    if (m_worker.joinable())
        m_worker.join();
    // Set before the thread exists so that Run's loop condition already holds when it begins.
    m_monitoring = true;
    try {
        m_worker = std::thread([this] { Run(); });
    } catch (const std::system_error&) {
        m_monitoring = false;
        ShowMessage(IDS_UNABLE_TO_START_COMM_THREAD, MessageBoxType::Ok | MessageBoxType::IconError);
        return false;
    }
    return true;
}

void CTagMonitor::RequestStop()
{
    {
        // Storing under the mutex orders this with Pause's wait, so the notify cannot fall between
        // its check and its sleep.
        const std::lock_guard lock(m_mutex);
        m_monitoring = false;
    }
    m_wake.notify_all();
}

void CTagMonitor::Stop()
{
    RequestStop();
    if (m_worker.joinable())
        m_worker.join();
}

void CTagMonitor::Pause(std::chrono::milliseconds length)
{
    if (length.count() <= 0)
        return;
    std::unique_lock lock(m_mutex);
    m_wake.wait_for(lock, length, [this] { return !m_monitoring; });
}

void CTagMonitor::Run()
{
    const std::unique_ptr<CCommInterface> comm = m_connectionFactory();
    // Nothing may be shown from this thread: failures are handed over.
    comm->SetSilent(true);
    // A new poller per run starts with its first-poll flag set, so every Start registers the list
    // again.
    CTagMonitorPoller poller(*comm);
    QString failure;
    bool failed = false;
    while (m_monitoring) {
        std::vector<MonitoredTag> tags;
        std::vector<QByteArray> writes;
        bool changed = false;
        {
            const std::lock_guard lock(m_mutex);
            tags = m_tags;
            // Taken out, so each write is sent once; all_of below stops at the first failed write
            // and the rest are dropped.
            writes = std::exchange(m_writes, {});
            changed = std::exchange(m_changed, false);
        }
        const bool written = std::all_of(writes.begin(), writes.end(),
                                         [&comm](const QByteArray& request) { return comm->WriteTagValue(request); });
        std::vector<MonitoredValue> values;
        if (!written || !poller.Poll(tags, changed, values)) {
            failure = comm->TakeSilentFailure();
            failed = true;
            // Cleared here so IsRunning reports the end and a later Start joins this thread first.
            m_monitoring = false;
            break;
        }
        if (m_valuesSink)
            m_valuesSink(std::move(values));
        Pause(m_interval);
    }
    // The marquee stops collecting the values once it hears the empty list.
    std::this_thread::sleep_for(m_stopDelay);
    poller.EndRegistration();
    // Any failure from ending the registration is discarded; only a loop failure reaches the
    // stopped sink, and a requested stop calls no sink.
    comm->TakeSilentFailure();
    if (failed && m_stoppedSink)
        m_stoppedSink(failure);
}
