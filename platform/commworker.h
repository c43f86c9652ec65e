#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

// The thread a connection runs its transfers on, one at a time. It is made
// with the first transfer and kept for the next ones: a project write is
// thousands of short exchanges, and a thread apiece costs more than some of
// them take.
class CCommWorker {
public:
    CCommWorker() = default;
    // Waits for a running job, then ends the thread.
    ~CCommWorker();
    CCommWorker(const CCommWorker&) = delete;
    CCommWorker& operator=(const CCommWorker&) = delete;

    // Runs job on the worker; false (nothing runs) when the thread cannot be
    // made. Only while idle: a started job is waited for first.
    bool Start(std::function<void()> job);
    // A job was started and has not been waited for.
    bool IsBusy() const { return m_busy; }
    // Returns once the started job has run to its end.
    void Wait();

private:
    void Loop(std::stop_token stop);

    std::mutex m_mutex;
    std::condition_variable_any m_changed;
    std::function<void()> m_job;
    // A job is set; read without the lock while the worker looks for one.
    std::atomic<bool> m_jobWaiting{false};
    // The started job has run; set under the lock for the sleeping waiter.
    std::atomic<bool> m_finished{false};
    // Only the owning thread reads and writes it.
    bool m_busy = false;
    // Last, so that it ends before what it uses goes away.
    std::jthread m_thread;
};
