#include "platform/commworker.h"

#include <system_error>

CCommWorker::~CCommWorker()
{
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
        m_done = false;
    }
    m_busy = true;
    m_changed.notify_all();
    return true;
}

void CCommWorker::Wait()
{
    if (!m_busy)
        return;
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_done; });
    m_busy = false;
}

void CCommWorker::Loop(std::stop_token stop)
{
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(m_mutex);
            if (!m_changed.wait(lock, stop, [this] { return static_cast<bool>(m_job); }))
                return;
            job = std::move(m_job);
            m_job = nullptr;
        }
        job();
        {
            const std::lock_guard lock(m_mutex);
            m_done = true;
        }
        m_changed.notify_all();
    }
}
