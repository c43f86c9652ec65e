#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

#include "comm/comminterface.h"
#include "comm/projectreader.h"
#include "ui/project/plcchoice.h"

class CCorvelMarqueeApp;
class CTextProgressCtrl;

// Reads the marquee's project into the on-line working set for "Edit Marquee
// Online", with an abort that holds for the rest of the read: a press that
// falls between two commands stops the next one, and an aborted read leaves
// no working set behind whatever came back.
class COnlineProjectRead final {
public:
    COnlineProjectRead(CCorvelMarqueeApp& app, CTextProgressCtrl* progress);
    COnlineProjectRead(const COnlineProjectRead&) = delete;
    COnlineProjectRead& operator=(const COnlineProjectRead&) = delete;

    void SetStatusSink(CProjectReader::StatusSink sink) { m_reader.SetStatusSink(std::move(sink)); }

    // No project may be open. True when the working set was made and not aborted.
    bool Run();
    void Abort();
    bool Aborted() const { return m_aborted; }
    bool Running() const { return m_running; }

    // The PLCs of the project read (after a successful Run).
    const PlcChoice& Plcs() const { return m_plcs; }

private:
    CCorvelMarqueeApp& m_app;
    CCommInterface m_comm;
    CProjectReader m_reader;
    // Repeats the abort while the read runs: events (and so this timer) run
    // only while a command is waited for.
    QTimer m_abortRepeat;
    bool m_aborted = false;
    bool m_running = false;
    PlcChoice m_plcs;
};
