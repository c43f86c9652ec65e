#pragma once

#include <QString>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "comm/monitoredtag.h"

class CCommInterface;

// The tag monitor: a list of at most kMaxTags tags whose values a worker
// thread polls from the marquee, over a connection of its own, until
// monitoring is switched off or a poll fails. The list may change while it
// runs; the next poll registers it anew.
class CTagMonitor {
public:
    static constexpr int kMaxTags = 100;
    static constexpr std::chrono::milliseconds kDefaultStopDelay{200};

    // Called on the worker thread with the values of each poll.
    using ValuesSink = std::function<void(std::vector<MonitoredValue>)>;
    // Called on the worker thread when monitoring has ended by itself, with
    // the failure as its box would have read.
    using StoppedSink = std::function<void(const QString& failure)>;
    // Makes the worker's connection, on the worker thread.
    using ConnectionFactory = std::function<std::unique_ptr<CCommInterface>()>;

    CTagMonitor();
    ~CTagMonitor();
    CTagMonitor(const CTagMonitor&) = delete;
    CTagMonitor& operator=(const CTagMonitor&) = delete;

    // Refuses the tag past kMaxTags with its message; a tag already listed is
    // not listed twice.
    bool Add(const MonitoredTag& tag);
    bool Remove(quint16 index);
    std::vector<MonitoredTag> Tags() const;
    int Count() const;

    void SetValuesSink(ValuesSink sink) { m_valuesSink = std::move(sink); }
    void SetStoppedSink(StoppedSink sink) { m_stoppedSink = std::move(sink); }
    void SetConnectionFactory(ConnectionFactory factory) { m_connectionFactory = std::move(factory); }
    // The pause between two polls; 0 polls back to back.
    void SetInterval(std::chrono::milliseconds interval) { m_interval = interval; }
    // The pause before the empty registration that ends monitoring.
    void SetStopDelay(std::chrono::milliseconds delay) { m_stopDelay = delay; }

    // A tag value write (command 55) for the worker to send before its next
    // poll: while monitoring runs the connection is the worker's.
    void QueueWrite(const QByteArray& request);

    // Starts the worker; false, after its message, when it cannot be made.
    bool Start();
    // Switches monitoring off and waits for the worker to end.
    void Stop();
    // Switches monitoring off without waiting: the worker ends the
    // registration and ends by itself; the next Start or Stop waits for it.
    void RequestStop();
    bool IsRunning() const { return m_monitoring; }

private:
    void Run();
    // Sleeps for the interval unless monitoring is switched off first.
    void Pause(std::chrono::milliseconds length);

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::vector<MonitoredTag> m_tags;
    std::vector<QByteArray> m_writes;
    bool m_changed = true;
    std::atomic<bool> m_monitoring{false};
    std::chrono::milliseconds m_interval{0};
    std::chrono::milliseconds m_stopDelay = kDefaultStopDelay;
    ValuesSink m_valuesSink;
    StoppedSink m_stoppedSink;
    ConnectionFactory m_connectionFactory;
    // Last, so that it is joined before anything it uses goes.
    std::thread m_worker;
};
