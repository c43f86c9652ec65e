/*
 * Keeps the sign's tag values in step with its expressions and its clock, on top of the marquee's
 * tag store. Load collects each expression tag and evaluates them all once. Set, SetFromText (for
 * numeric tags), TakeOutsideWrites and FollowClock each gather the tags whose stored bytes really
 * changed and pass them to Propagate. Propagate then re-evaluates, round after round, the
 * expressions reading any of them. m_seen mirrors the store as this class last wrote or looked at
 * it, so that TakeOutsideWrites can tell the writes made elsewhere. No values are cached here:
 * every read decodes the store's bytes by the program's data type.
 */
#include "tools/vellix-sim/signtags.h"

#include <algorithm>

#include "tags/tagdatatype.h"
#include "tools/vellix-sim/simmarquee.h"

namespace {

// A loop of expressions writing each other's operands stops after this many
// rounds rather than holding the sign.
constexpr int kMaxRounds = 16;

}  // namespace

void CSignTags::Load(const SignProgram& program)
{
    // Only a pointer is kept, so the program must stay alive until another Load replaces it.
    m_program = &program;
    m_expressions.clear();
    for (const SimTagEntry& entry : program.tags.entries)
        if (entry.expression)
            m_expressions.push_back({entry.index, CSignExpression(entry.expression->editorWords)});
    // Makes the next FollowClock write the clock tags even within the same second as before.
    m_clockSecond = -1;
    std::set<quint16> changed;
    // Every expression is evaluated once in program order, and only then do the changes cascade
    // through Propagate.
    for (const Expression& expression : m_expressions)
        EvaluateOne(expression, changed);
    Propagate(std::move(changed));
}

const std::map<quint16, QByteArray>& CSignTags::Stored() const
{
    return m_marquee.State().tagValues;
}

std::uint8_t CSignTags::DataType(quint16 tag) const
{
    const SimTagEntry* entry = m_program ? m_program->FindTag(tag) : nullptr;
    // A tag the program does not list is read as a 16-bit unsigned value.
    return entry ? entry->dataType : std::uint8_t(UNSIGNED_INT_16);
}

SignValue CSignTags::Value(quint16 tag) const
{
    const auto stored = Stored().find(tag);
    // A tag never stored reads as whole 0.
    return stored == Stored().end() ? SignValue{} : SignValueFromBytes(DataType(tag), stored->second);
}

QByteArray CSignTags::Text(quint16 tag) const
{
    const auto stored = Stored().find(tag);
    if (stored == Stored().end())
        return {};
    QByteArray text = stored->second;
    // The stored bytes end at the first 0, then at the tag's width if it has one; width 0 keeps
    // the length as found.
    const qsizetype end = text.indexOf('\0');
    if (end >= 0)
        text.truncate(end);
    const SimTagEntry* entry = m_program ? m_program->FindTag(tag) : nullptr;
    if (entry && entry->width > 0)
        text.truncate(entry->width);
    return text;
}

bool CSignTags::SetFromText(const QString& name, const QString& text)
{
    const SimTagEntry* entry = m_program ? m_program->FindTagByName(name.trimmed().toLatin1()) : nullptr;
    if (entry == nullptr)
        return false;
    if (entry->dataType == ASCII_STRING) {
        // Characters past the width are dropped and a 0 is added: "HELLO" into a width-3 tag
        // stores H, E, L, 0.
        QByteArray characters = text.toLatin1().left(entry->width);
        characters.append('\0');
        m_marquee.StoreTagValue(entry->index, characters);
        // The string goes straight to the store without Propagate; m_seen is updated so
        // TakeOutsideWrites does not count it as an outside write.
        m_seen[entry->index] = characters;
        return true;
    }
    SignValue value;
    if (!SignValueFromText(entry->dataType, text, value))
        return false;
    Set(entry->index, value);
    return true;
}

void CSignTags::Set(quint16 tag, const SignValue& value)
{
    std::set<quint16> changed;
    Store(tag, value, changed);
    Propagate(std::move(changed));
}

void CSignTags::Store(quint16 tag, const SignValue& value, std::set<quint16>& changed)
{
    const SimTagEntry* entry = m_program ? m_program->FindTag(tag) : nullptr;
    const std::uint8_t type = entry ? entry->dataType : std::uint8_t(UNSIGNED_INT_16);
    // A tag the program does not list is written as two bytes of UNSIGNED_INT_16.
    const QByteArray bytes = SignValueToBytes(type, entry ? entry->width : 2, value);
    const auto stored = Stored().find(tag);
    // Only a real change in the bytes marks the tag changed, which is what lets Propagate stop
    // once the values settle.
    if (stored == Stored().end() || stored->second != bytes) {
        m_marquee.StoreTagValue(tag, bytes);
        changed.insert(tag);
    }
    // m_seen is updated even when nothing changed, so this write never counts as an outside one.
    m_seen[tag] = bytes;
}

bool CSignTags::EvaluateOne(const Expression& expression, std::set<quint16>& changed)
{
    const auto read = [this](std::uint16_t tag) { return Value(tag); };
    const auto write = [this, &changed](std::uint16_t tag, const SignValue& value) { Store(tag, value, changed); };
    // The accumulator given to the expression is the current value of its write tag when it names
    // one, otherwise of the expression tag itself.
    const std::optional<std::uint16_t> writeTag = expression.words.WriteTagIndex();
    const SignValue accumulator = Value(writeTag.value_or(expression.tag));
    const std::optional<SignValue> result = expression.words.Evaluate(read, write, accumulator);
    // An expression that yields no result stores nothing and reports false.
    if (!result)
        return false;
    // The result goes to the expression's own tag; writes to other tags have already gone through
    // the write callback during Evaluate.
    Store(expression.tag, *result, changed);
    return true;
}

void CSignTags::Propagate(std::set<quint16> changed)
{
    // Each round re-evaluates only the expressions whose operands changed in the previous round,
    // and collects this round's changes for the next. A change to A evaluates B, which reads A, in
    // round 0, and C, which reads B, in round 1. A loop still changing after kMaxRounds rounds is
    // left as it stands.
    for (int round = 0; round < kMaxRounds && !changed.empty(); ++round) {
        std::set<quint16> next;
        for (const Expression& expression : m_expressions) {
            const std::vector<std::uint16_t>& operands = expression.words.Operands();
            const bool touched = std::any_of(operands.begin(), operands.end(),
                                             [&changed](std::uint16_t tag) { return changed.count(tag) != 0; });
            if (touched)
                EvaluateOne(expression, next);
        }
        changed = std::move(next);
    }
}

void CSignTags::TakeOutsideWrites()
{
    std::set<quint16> changed;
    // A tag counts as written from outside when it was never seen or its bytes differ from m_seen.
    for (const auto& [tag, bytes] : Stored()) {
        const auto seen = m_seen.find(tag);
        if (seen == m_seen.end() || seen->second != bytes)
            changed.insert(tag);
    }
    if (changed.empty())
        return;
    // The whole store becomes the new baseline before propagating; Store then keeps m_seen current
    // for the expression writes that follow.
    m_seen = Stored();
    Propagate(std::move(changed));
}

void CSignTags::FollowClock(const QDateTime& time)
{
    // Only an internal clock source drives the clock tags.
    if (m_program == nullptr || m_program->attributes.ClockSourceByte() != std::uint8_t(ClockSource::INTERNAL))
        return;
    const qint64 second = time.toSecsSinceEpoch();
    // The tags are written at most once per second of the given time, however often this is
    // called.
    if (second == m_clockSecond)
        return;
    m_clockSecond = second;
    const CProjectAttributes& attributes = m_program->attributes;
    const std::pair<AttributeTag, int> fields[] = {
        {AttributeTag::YEAR, time.date().year()},      {AttributeTag::MONTH, time.date().month()},
        {AttributeTag::DAY, time.date().day()},        {AttributeTag::HOUR, time.time().hour()},
        {AttributeTag::MINUTE, time.time().minute()},  {AttributeTag::SECONDS, time.time().second()},
    };
    std::set<quint16> changed;
    for (const auto& [field, value] : fields)
        if (const quint16 tag = attributes.TagReference(field); tag != 0)
            Store(tag, SignValue::Whole(value), changed);
    Propagate(std::move(changed));
}
