#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "messages/ledlayout.h"
#include "tools/vellix-sim/signface.h"
#include "tools/vellix-sim/signprogram.h"
#include "tools/vellix-sim/signschedule.h"
#include "tools/vellix-sim/signtags.h"

class CSimMarquee;

// The sign's face driven by the program stored in a marquee, over simulated
// time: no timers, no sleeping; whoever owns it calls Advance.
class CVirtualSign {
public:
    // The sign's time after elapsedMs of simulated time.
    using Clock = std::function<QDateTime(qint64 elapsedMs)>;

    // Without a clock the sign's time starts at the marquee's and runs with
    // the simulated time.
    CVirtualSign(CSimMarquee& marquee, const LedGeometry& geometry, Clock clock = {});

    void Advance(qint64 ms);

    // Sets a tag by name as the panel beside the sign does; false when the tag
    // is unknown or does not take the value.
    bool SetTag(const QString& name, const QString& value);

    const CSignFace& Face() const { return m_face; }
    std::optional<SignEntry> Shown() const { return m_schedule.Shown(); }
    CSignSchedule::Phase Phase() const { return m_schedule.CurrentPhase(); }
    const SignProgram& Program() const { return *m_program; }
    const CSignTags& Tags() const { return m_tags; }
    QDateTime Time() const { return m_clock(m_elapsedMs); }
    qint64 ElapsedMs() const { return m_elapsedMs; }

    // The characters a data command shows now.
    QByteArray DataText(const QByteArray& command) const;

private:
    void Sync();
    void Restart();
    void Step(qint64 ms);
    void Lists(std::vector<SignEntry>& priority, std::vector<SignEntry>& normal) const;
    bool Addressed(const SignMessage& message) const;
    bool ConditionHolds(const CBZMsg& message) const;
    const SignMessage* Find(const SignEntry& entry) const;
    std::optional<CBZMsgProp> Block(const std::optional<SignEntry>& entry) const;
    void Refresh(bool force);

    CSimMarquee& m_marquee;
    Clock m_clock;
    std::unique_ptr<SignProgram> m_program;
    SimProgram m_loadedProgram;
    bool m_started = false;
    quint64 m_seenRevision = 0;
    std::set<quint16> m_ownIdentifiers;  // this sign's network marquee and groups
    CSignTags m_tags;
    CSignSchedule m_schedule;
    CSignFace m_face;
    quint64 m_faceShowing = ~quint64(0);
    std::optional<CBZMsgProp> m_block;
    QByteArray m_blockData;  // what the block's data commands showed when laid out
    qint64 m_elapsedMs = 0;
};
