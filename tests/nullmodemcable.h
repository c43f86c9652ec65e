#pragma once

#include <poll.h>
#include <unistd.h>

#include <QByteArray>
#include <atomic>
#include <functional>
#include <thread>

#include "platform/commframe.h"
#include "simprocess.h"

// Copies bytes between two pseudo-terminals, so that the editor's serial port
// and the simulator's are the two ends of one line. Given a rule, it stands in
// the middle: the marquee's replies go over frame by frame, and the rule may
// change each one on its way.
class NullModemCable {
public:
    // Takes a whole reply frame and gives what goes on to the editor.
    using ReplyRule = std::function<QByteArray(const QByteArray& frame, const commframe::Reply& reply)>;

    explicit NullModemCable(ReplyRule rule = {}) : m_rule(std::move(rule)), m_thread([this] { Run(); }) {}
    ~NullModemCable()
    {
        m_stop = true;
        m_thread.join();
    }
    NullModemCable(const NullModemCable&) = delete;
    NullModemCable& operator=(const NullModemCable&) = delete;

    const PseudoTerminal& EditorSide() const { return m_editor; }
    const PseudoTerminal& MarqueeSide() const { return m_marquee; }
    // Bytes carried so far, both ways.
    quint64 BytesCarried() const { return m_carried.load(); }

private:
    void Run()
    {
        QByteArray fromMarquee;
        while (!m_stop) {
            pollfd ends[2] = {{m_editor.Fd(), POLLIN, 0}, {m_marquee.Fd(), POLLIN, 0}};
            if (::poll(ends, 2, 20) <= 0)
                continue;
            for (int end = 0; end < 2; ++end) {
                if (!(ends[end].revents & POLLIN))
                    continue;
                char buffer[512];
                const ssize_t count = ::read(ends[end].fd, buffer, sizeof buffer);
                if (count <= 0)
                    continue;
                m_carried += quint64(count);
                if (end == 0 || !m_rule) {
                    (void)!::write(ends[1 - end].fd, buffer, size_t(count));
                    continue;
                }
                fromMarquee.append(buffer, count);
                PassWholeReplies(fromMarquee);
            }
        }
    }

    void PassWholeReplies(QByteArray& fromMarquee)
    {
        for (;;) {
            const commframe::ParsedReply parsed = commframe::ParseReply(fromMarquee);
            if (parsed.state == commframe::ParseState::NeedMore)
                return;
            const int length = parsed.consumed > 0 ? parsed.consumed : int(fromMarquee.size());
            const QByteArray frame = fromMarquee.left(length);
            fromMarquee.remove(0, length);
            const QByteArray passed =
                parsed.state == commframe::ParseState::Complete ? m_rule(frame, parsed.reply) : frame;
            (void)!::write(m_editor.Fd(), passed.constData(), size_t(passed.size()));
        }
    }

    PseudoTerminal m_editor;
    PseudoTerminal m_marquee;
    ReplyRule m_rule;
    std::atomic<bool> m_stop{false};
    std::atomic<quint64> m_carried{0};
    std::thread m_thread;
};
