#pragma once

#include <QByteArray>
#include <QDateTime>
#include <functional>
#include <optional>

#include "platform/commchannel.h"
#include "platform/commframe.h"
#include "tools/vellix-sim/simclock.h"
#include "tools/vellix-sim/simsettings.h"
#include "tools/vellix-sim/simstate.h"
#include "tools/vellix-sim/simuploadassembler.h"

// What the marquee did with one request.
struct SimOutcome {
    std::optional<commframe::Reply> reply;  // none: not ours, or a broadcast
    bool stateChanged = false;              // the state is worth saving
};

// One marquee: carries out the command of a request on its state and answers
// it as a sign does. No I/O; the links hand it whole requests.
class CSimMarquee {
public:
    using TimeSource = std::function<QDateTime()>;

    explicit CSimMarquee(SimState state = {}, SimSettings settings = {}, TimeSource now = &SystemTime);

    SimOutcome Handle(const CommRequest& request);
    // A frame that arrived damaged (bad checksum, malformed upload chunk) is
    // refused with status when it still names our address, else ignored.
    std::optional<commframe::Reply> Refuse(quint16 address, quint8 code, int status) const;

    const SimState& State() const { return m_state; }

    // Stores a tag's value as command 55 does: the virtual sign's own results
    // and the values a user sets beside it share the one store.
    void StoreTagValue(quint16 tag, QByteArray value);
    // The time the marquee's clock shows now.
    QDateTime ClockTime() const { return m_clock.Time(m_now()); }
    // Counts the changes of the state, so that a watcher knows when to look again.
    quint64 Revision() const { return m_revision; }

private:
    static QDateTime SystemTime() { return QDateTime::currentDateTime(); }

    struct Answer {
        int status = kCommSuccess;
        QByteArray data;
        bool changed = false;
    };
    static Answer Ok(QByteArray data = {}) { return {kCommSuccess, std::move(data), false}; }
    static Answer Changed() { return {kCommSuccess, {}, true}; }
    static Answer Fail(int status) { return {status, {}, false}; }

    Answer Act(const CommRequest& request);
    Answer ActOnCommand(const CommRequest& request);
    Answer Upload(const CommRequest& chunk);
    bool Fits(qsizetype removedBytes, qsizetype addedBytes) const;

    Answer ClearMemory(const QByteArray& payload);
    Answer ProjectAttributes() const;
    Answer WriteProjectAttributes(const QByteArray& image);
    Answer SetClock(const QByteArray& record);
    Answer MemoryTest(const QByteArray& payload) const;
    Answer WriteMessage(quint16 identifier, const QByteArray& image);
    Answer ReadMessage(const QByteArray& payload) const;
    Answer DeleteMessage(const QByteArray& payload);
    Answer ListMessages(const QByteArray& payload) const;
    Answer WriteTagValue(const QByteArray& payload);
    Answer ReadTagValues(const QByteArray& payload) const;
    Answer RegisterMonitoredTags(const QByteArray& payload);
    Answer PlcStatus() const;
    Answer CopyFlashToRam();
    Answer WriteTagInitialValues(const QByteArray& image);
    Answer ReadTagInitialValues() const;
    Answer WritePlcAttributes(int plcNum, const QByteArray& image);
    Answer WriteTagDatabasePacket(quint8 imageKind, const QByteArray& packet);
    Answer ReadTagDatabase() const;
    Answer SetAddress(const QByteArray& payload);
    Answer WriteNetworkGroups(const QByteArray& packet);
    Answer ReadNetworkGroups(const QByteArray& payload) const;
    Answer WriteEthernetSetup(const QByteArray& payload);
    Answer WriteFilePacket(const QByteArray& packet);

    SimState m_state;
    // A registration packet after a value request starts a new list.
    mutable bool m_registrationOpen = false;
    SimSettings m_settings;
    TimeSource m_now;
    CSimClock m_clock;
    quint64 m_revision = 0;
    CSimUploadAssembler m_driverUpload;
    CSimUploadAssembler m_firmwareUpload;
};
