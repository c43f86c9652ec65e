#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <map>
#include <set>
#include <vector>

#include "tools/vellix-sim/signexpression.h"
#include "tools/vellix-sim/signprogram.h"
#include "tools/vellix-sim/signvalue.h"

class CSimMarquee;

// The tag values the sign works with. They live in the marquee's store (the
// one command 55 writes and 56 reads); this adds what the sign does with
// them: expression tags are worked out again whenever one of their operands
// changes, storing into their write tags, and the clock tags follow the clock.
class CSignTags {
public:
    explicit CSignTags(CSimMarquee& marquee) : m_marquee(marquee) {}

    // Takes a new program's tags and works out every expression once.
    void Load(const SignProgram& program);

    SignValue Value(quint16 tag) const;
    // A string tag's characters, up to its width or its first 0.
    QByteArray Text(quint16 tag) const;
    std::uint8_t DataType(quint16 tag) const;

    // Sets a tag by name, as the user does beside the sign: a number (or ON
    // and OFF for a discrete tag), a string tag's characters. False, nothing
    // stored, for an unknown tag or a value its type does not take.
    bool SetFromText(const QString& name, const QString& text);
    void Set(quint16 tag, const SignValue& value);

    // Looks for values written from outside (command 55) since the last look
    // and works out the expressions that read them.
    void TakeOutsideWrites();
    // With the internal clock the sign writes its time into the clock tags.
    void FollowClock(const QDateTime& time);

private:
    struct Expression {
        quint16 tag = 0;
        CSignExpression words;
    };

    void Store(quint16 tag, const SignValue& value, std::set<quint16>& changed);
    void Propagate(std::set<quint16> changed);
    bool EvaluateOne(const Expression& expression, std::set<quint16>& changed);
    const std::map<quint16, QByteArray>& Stored() const;

    CSimMarquee& m_marquee;
    const SignProgram* m_program = nullptr;
    std::vector<Expression> m_expressions;
    std::map<quint16, QByteArray> m_seen;  // the store as last looked at
    qint64 m_clockSecond = -1;
};
