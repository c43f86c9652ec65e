/*
 * Runs jobs one at a time on a single thread, which is made on first use and kept until
 * destruction. Start hands a job over under the mutex and wakes the worker. The worker runs the
 * job and then sets m_finished, which Wait looks for first by a short spin and then by sleeping on
 * the condition variable.
 */
#include "platform/commworker.h"

#include <system_error>

#include "platform/briefspin.h"

namespace {
// How long the worker looks for the next job before sleeping: the next
// command of a write follows within microseconds of the last reply.
constexpr std::chrono::microseconds kNextJobSpin{200};
}  // namespace

CCommWorker::~CCommWorker()
{
    // The running job ends first; after that, request_stop plus the notification wakes Loop's
    // stop-aware wait, which returns false and ends the loop.
    Wait();
    if (m_thread.joinable()) {
        m_thread.request_stop();
        m_changed.notify_all();
        m_thread.join();
    }
}

bool CCommWorker::Start(std::function<void()> job)
{
    Wait();
    if (!m_thread.joinable()) {
        try {
            m_thread = std::jthread([this](std::stop_token stop) { Loop(stop); });
        } catch (const std::system_error&) {
            return false;
        }
    }
    {
        const std::lock_guard lock(m_mutex);
        m_job = std::move(job);
        // m_finished is cleared before m_jobWaiting is published, so a worker that sees the new
        // job also sees the clear.
        m_finished.store(false, std::memory_order_relaxed);
        m_jobWaiting.store(true, std::memory_order_release);
    }
    m_busy = true;
    m_changed.notify_all();
    return true;
}

void CCommWorker::Wait()
{
    if (!m_busy)
        return;
    // The job has usually told its end already and is only unwinding.
    if (!SpinBriefly([this] { return m_finished.load(std::memory_order_acquire); }, kNextJobSpin)) {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_finished.load(std::memory_order_acquire); });
    }
    m_busy = false;
}

void CCommWorker::Loop(std::stop_token stop)
{
    for (;;) {
        std::function<void()> job;
        SpinBriefly([this] { return m_jobWaiting.load(std::memory_order_acquire); }, kNextJobSpin);
        {
            std::unique_lock lock(m_mutex);
            // The spin's result is not relied on: this predicate rechecks m_job under the lock,
            // and the wait ends only on a job or a stop request.
            if (!m_changed.wait(lock, stop, [this] { return static_cast<bool>(m_job); }))
                return;
            job = std::move(m_job);
            // A moved-from function is left in an unspecified state; clearing it keeps the
            // predicate false until Start sets the next job.
            m_job = nullptr;
            m_jobWaiting.store(false, std::memory_order_relaxed);
        }
        job();
        {
            const std::lock_guard lock(m_mutex);
            // Set under the lock so that a Wait that has checked the predicate but not yet slept
            // cannot miss the notification.
            m_finished.store(true, std::memory_order_release);
        }
        m_changed.notify_all();
    }
}
