/*
 * Simulates what a marquee's face shows. It decodes the marquee's stored program and keeps tag
 * values in step with the clock and with outside writes. It chooses the addressed messages whose
 * conditions hold and lets a schedule rotate the priority and normal lists. Advance drives
 * everything: it syncs with the marquee, steps time in slices of at most kStepMs, then refreshes
 * and composes the face. Sync restarts the sign only when the stored program has changed, so tag
 * writes alone keep the schedule running.
 */
#include "tools/vellix-sim/virtualsign.h"

#include <algorithm>

#include "messages/messagetype.h"
#include "tags/tagdatatype.h"
#include "tags/valuetypeutilities.h"
#include "tools/vellix-sim/simmarquee.h"

namespace {

// Conditions and clock tags are looked at again at least this often.
constexpr qint64 kStepMs = 50;
constexpr qint64 kMsPerSecond = 1000;
constexpr qint64 kMsPerTenth = 100;
constexpr int kTagIndexOffset = 3;
constexpr int kNumericCommandSize = 9;

quint16 TagOf(const QByteArray& command)
{
    if (command.size() < kTagIndexOffset + 2)
        return 0;
    // The tag index is little-endian at bytes 3 and 4. A command too short to hold it gives tag 0.
    return quint16(quint8(command[kTagIndexOffset]) | quint8(command[kTagIndexOffset + 1]) << 8);
}

// The ON or OFF text of a discrete command: after the tag index, ON text, 0, OFF text, 0.
QByteArray DiscreteText(const QByteArray& command, bool on)
{
    // Splitting on 0 puts the ON text first and the OFF text second. A text that is missing shows
    // as empty.
    const QList<QByteArray> texts = command.mid(kTagIndexOffset + 2).split('\0');
    const qsizetype which = on ? 0 : 1;
    return which < texts.size() ? texts[which] : QByteArray();
}

// Formats 2 and 3 count hours 1 to 12; the sign shows no AM/PM mark.
QByteArray TimeText(const QTime& time, int format)
{
    // In formats 2 and 3, hour 0 shows as 12 and hour 13 as 1. Even formats add seconds: 13:05:09
    // shows as "13:05:09" in format 0, "13:05" in 1, "01:05:09" in 2 and "01:05" in 3.
    const int hour = format >= 2 ? (time.hour() % 12 == 0 ? 12 : time.hour() % 12) : time.hour();
    const QString text = QStringLiteral("%1").arg(hour, 2, 10, QLatin1Char('0')) +
                         time.toString(format % 2 == 0 ? QStringLiteral(":mm:ss") : QStringLiteral(":mm"));
    return text.toLatin1();
}

QByteArray DateText(const QDate& date, int format)
{
    // The format must be 0 to 3, which DataText checks before calling. Upper-casing turns the MMM
    // month abbreviation into capitals.
    static const char* const kFormats[] = {"dd-MMM-yy", "dd/MM/yy", "MM/dd/yy", "yy/MM/dd"};
    return date.toString(QLatin1String(kFormats[format])).toUpper().toLatin1();
}

bool IsNumericType(std::uint8_t type)
{
    return type != DISCRETE && type <= FLOATING_PT_32;
}

// Compares as the values' kind asks: floats as floats, the rest as whole numbers.
int CompareValues(const SignValue& a, const SignValue& b)
{
    // When either value is a float, both are compared as reals. Otherwise both are compared as
    // whole numbers.
    if (a.isFloat || b.isFloat)
        return a.AsReal() < b.AsReal() ? -1 : (a.AsReal() > b.AsReal() ? 1 : 0);
    return a.whole < b.whole ? -1 : (a.whole > b.whole ? 1 : 0);
}

QByteArray LimitBytes(const std::array<std::uint8_t, 4>& limit)
{
    // The four raw limit bytes are read according to the trigger's data type by
    // SignValueFromBytes.
    return QByteArray(reinterpret_cast<const char*>(limit.data()), qsizetype(limit.size()));
}

}  // namespace

CVirtualSign::CVirtualSign(CSimMarquee& marquee, const LedGeometry& geometry, Clock clock)
    : m_marquee(marquee),
      m_clock(std::move(clock)),
      m_program(std::make_unique<SignProgram>()),
      m_tags(marquee),
      m_face(geometry)
{
    // Without a clock, time is the marquee's clock at construction plus the elapsed milliseconds.
    if (!m_clock) {
        const QDateTime start = marquee.ClockTime();
        m_clock = [start](qint64 elapsedMs) { return start.addMSecs(elapsedMs); };
    }
    // The first Advance restarts the sign, because m_started is still false, and composes the
    // first face.
    Advance(0);
}

void CVirtualSign::Sync()
{
    // When the marquee's revision has not moved since the last sync, nothing changed and nothing
    // is done.
    if (m_started && m_marquee.Revision() == m_seenRevision)
        return;
    // The program is compared by value, so only a changed program restarts the sign. Any other
    // state change just brings in the outside tag writes.
    if (!m_started || !(m_marquee.State().program == m_loadedProgram)) {
        m_started = true;
        Restart();
    }
    m_tags.TakeOutsideWrites();
    m_seenRevision = m_marquee.Revision();
}

void CVirtualSign::Restart()
{
    // A new program starts the sign over, as the warm start after a write does.
    m_loadedProgram = m_marquee.State().program;
    m_program = std::make_unique<SignProgram>(SignProgram::Decode(m_loadedProgram));
    // The sign's own identifiers are the network entries for its group and unit address, plus the
    // groups that list one of them. The groups are checked in one pass, so a group counts through
    // a member group only when that member group comes earlier in the list.
    m_ownIdentifiers.clear();
    const quint16 address = m_marquee.State().address;
    for (const CMarqueeComGroup& entry : m_program->networkEntries)
        if (!entry.IsGroup() && !entry.address.byIp && entry.address.GroupUnitAddress() == address)
            m_ownIdentifiers.insert(entry.identifier);
    for (const CMarqueeComGroup& entry : m_program->networkEntries)
        if (std::any_of(entry.members.begin(), entry.members.end(),
                        [this](std::uint16_t member) { return m_ownIdentifiers.count(member) != 0; }))
            m_ownIdentifiers.insert(entry.identifier);
    m_tags.Load(*m_program);
    m_tags.FollowClock(Time());

    const CProjectAttributes& attributes = m_program->attributes;
    CSignSchedule::Timing timing;
    timing.priorityMs = attributes.PriorityDisplayTime() * kMsPerSecond;
    timing.normalMs = attributes.NormalDisplayTime() * kMsPerSecond;
    timing.powerUpMs = timing.normalMs;
    timing.powerUpGapMs = attributes.PowerUpInterval() * kMsPerTenth;
    std::vector<quint16> powerUp;
    for (const SignMessage& message : m_program->powerUpMessages)
        if (Addressed(message))
            powerUp.push_back(message.identifier);
    m_schedule.Start(std::move(powerUp), timing);
    // All ones makes the next Refresh see a change in what is shown, so it loads the new program's
    // block.
    m_faceShowing = ~quint64(0);
    Refresh(true);
}

bool CVirtualSign::Addressed(const SignMessage& message) const
{
    if (message.networkAddressed)
        return message.message.marqueeGroup == 0 || m_ownIdentifiers.count(quint16(message.message.marqueeGroup)) != 0;
    const quint16 address = m_marquee.State().address;
    const int group = message.message.slaveGroup & 0xF;
    const int unit = message.message.unit & 0xFFF;
    // The top 4 bits of the address are the group and the low 12 bits the unit, and 0 in a message
    // matches any value. With address 0x1001, group 0 unit 1 matches, but group 2 does not.
    return (group == 0 || group == address >> 12) && (unit == 0 || unit == (address & 0xFFF));
}

bool CVirtualSign::ConditionHolds(const CBZMsg& message) const
{
    const quint16 tag = quint16(message.triggerTag);
    // The type recorded with the trigger wins, and the tag's current type is used only when none
    // was recorded.
    const std::uint8_t type = message.recordedTrigger.DataTypeFor(message.triggerTag).value_or(TAG_DATA_TYPE(m_tags.DataType(tag)));
    const SignValue value = m_tags.Value(tag);
    if (type == DISCRETE)
        return value.IsTrue() == (message.discreteCondition != 0);
    const SignValue low = SignValueFromBytes(type, LimitBytes(message.lowLimit));
    const SignValue high = SignValueFromBytes(type, LimitBytes(message.highLimit));
    switch (message.displayCondition) {
    case COND_IN_RANGE:
        return CompareValues(value, low) >= 0 && CompareValues(value, high) <= 0;
    case COND_OUT_OF_RANGE:
        return CompareValues(value, low) < 0 || CompareValues(value, high) > 0;
    case COND_EQUAL:
        return CompareValues(value, low) == 0;
    case COND_NOT_EQUAL:
        return CompareValues(value, low) != 0;
    case COND_GREATER_THAN:
        return CompareValues(value, low) > 0;
    case COND_LESS_THAN:
        return CompareValues(value, low) < 0;
    default:
        // A condition code not listed here never holds.
        return false;
    }
}

void CVirtualSign::Lists(std::vector<SignEntry>& priority, std::vector<SignEntry>& normal) const
{
    const CProjectAttributes& attributes = m_program->attributes;
    for (const SignMessage& message : m_program->messages) {
        if (!Addressed(message))
            continue;
        if (ConditionHolds(message.message)) {
            std::vector<SignEntry>& list = message.message.type == MSG_TYPE_PRIORITY ? priority : normal;
            list.push_back({message.identifier, false});
        } else if (message.message.allowInactiveText && !message.message.inactiveText.Text().isEmpty()) {
            normal.push_back({message.identifier, true});
        }
    }
    // Each list is cut to the size the project attributes give it, keeping the earliest messages
    // in program order.
    priority.resize(std::min<std::size_t>(priority.size(), attributes.PriorityListSize()));
    normal.resize(std::min<std::size_t>(normal.size(), attributes.NormalListSize()));
}

const SignMessage* CVirtualSign::Find(const SignEntry& entry) const
{
    // Identifiers above kPowerUpNumberOffset are looked up among the power-up messages.
    const std::vector<SignMessage>& list =
        entry.identifier > kPowerUpNumberOffset ? m_program->powerUpMessages : m_program->messages;
    const auto found = std::find_if(list.begin(), list.end(),
                                    [&entry](const SignMessage& message) { return message.identifier == entry.identifier; });
    return found == list.end() ? nullptr : &*found;
}

std::optional<CBZMsgProp> CVirtualSign::Block(const std::optional<SignEntry>& entry) const
{
    const SignMessage* message = entry ? Find(*entry) : nullptr;
    if (message == nullptr)
        return std::nullopt;
    const CBZMsg& stored = message->message;
    if (!entry->inactive)
        return stored.activeText;
    CBZMsgProp block = stored.inactiveText;
    // When matchFrameLine is set, the inactive text takes its frame and scroll settings from the
    // active text.
    if (stored.matchFrameLine) {
        const CBZMsgProp& active = stored.activeText;
        block.SetIncludesFrameInfo(active.IncludesFrameInfo());
        block.SetFrameUpperRow(active.FrameUpperRow());
        block.SetFrameLowerRow(active.FrameLowerRow());
        block.SetScrollLine(active.ScrollLine());
        block.SetScrollTopLine(active.ScrollTopLine());
        block.SetScrollBottomLine(active.ScrollBottomLine());
    }
    return block;
}

QByteArray CVirtualSign::DataText(const QByteArray& command) const
{
    // Byte 2 holds the data code, and a command shorter than 4 bytes shows nothing.
    if (command.size() < 4)
        return {};
    const std::uint8_t code = std::uint8_t(command[2]);
    switch (code) {
    case CODE_DISCRETE_TAG:
        return DiscreteText(command, m_tags.Value(TagOf(command)).IsTrue());
    case CODE_NUMERIC_TAG: {
        const quint16 tag = TagOf(command);
        const std::uint8_t type = m_tags.DataType(tag);
        // Bytes 5 to 8 give the number format, so a shorter command, or a tag that is not numeric,
        // shows nothing.
        if (!IsNumericType(type) || command.size() < kNumericCommandSize)
            return {};
        const QByteArray bytes = SignValueToBytes(type, 4, m_tags.Value(tag));
        QString text;
        CValueTypeUtilities(TAG_DATA_TYPE(type)).FormatTagValue(
            text, std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size())),
            std::uint8_t(command[5]), std::uint8_t(command[6]), std::uint8_t(command[7]), std::uint8_t(command[8]));
        return text.toLatin1();
    }
    case CODE_STRING_TAG:
        return m_tags.Text(TagOf(command));
    case CODE_TIME:
    case CODE_DATE: {
        const int format = std::uint8_t(command[3]);
        // Only formats 0 to 3 exist, and any other number shows nothing.
        if (format > 3)
            return {};
        const QDateTime now = Time();
        return code == CODE_TIME ? TimeText(now.time(), format) : DateText(now.date(), format);
    }
    default:
        // Printer and slave strings go to the printer and the slave displays, not the face.
        return {};
    }
}

void CVirtualSign::Refresh(bool force)
{
    const quint64 showing = m_schedule.Showing();
    // When the schedule shows a different entry, the block is reloaded and the face begins it
    // again, which forces a new layout.
    if (showing != m_faceShowing) {
        m_faceShowing = showing;
        m_block = Block(m_schedule.Shown());
        m_face.Begin(m_block);
        force = true;
    }
    // With no block, because nothing is shown or the message is not found, the face stays as Begin
    // left it.
    if (!m_block)
        return;
    // Laid out again only when what its data shows has changed.
    QByteArray data;
    // The data signature joins each data item's text with a 0 after it. The 0 keeps "1" then "23"
    // apart from "12" then "3".
    for (const BodyItem& item : SplitBody(m_block->Text()))
        if (item.kind == BodyItem::Data)
            data += DataText(m_block->Text().mid(item.position, item.length)) + '\0';
    if (!force && data == m_blockData)
        return;
    m_blockData = data;
    m_face.SetContent(LayOutBody(m_block->Text(), [this](const QByteArray& command) { return DataText(command); }));
}

void CVirtualSign::Step(qint64 ms)
{
    // Clock tags are brought up to the current time before the lists are built, so conditions on
    // them see that time.
    m_tags.FollowClock(Time());
    std::vector<SignEntry> priority;
    std::vector<SignEntry> normal;
    Lists(priority, normal);
    const quint64 before = m_schedule.Showing();
    m_schedule.Advance(ms, priority, normal);
    m_elapsedMs += ms;
    // Here the face is refreshed only when the schedule moves. Changes in the data texts are
    // caught by Advance's Refresh(false).
    if (m_schedule.Showing() != before)
        Refresh(true);
}

void CVirtualSign::Advance(qint64 ms)
{
    Sync();
    // A negative ms counts as 0. A call with 120 ms steps 50, 50 and then 20.
    for (qint64 left = std::max<qint64>(0, ms); left > 0;) {
        const qint64 step = std::min(left, kStepMs);
        Step(step);
        left -= step;
    }
    // With 0 ms there is still one step, so the lists and the schedule react to the new state
    // without any time passing.
    if (ms == 0)
        Step(0);
    Sync();
    Refresh(false);
    const CProjectAttributes& attributes = m_program->attributes;
    // The blink times are in tenths of a second and are turned into milliseconds here.
    m_face.Compose(m_schedule.ShownForMs(), attributes.BlinkOnTime() * kMsPerTenth,
                   attributes.BlinkOffTime() * kMsPerTenth);
}

bool CVirtualSign::SetTag(const QString& name, const QString& value)
{
    return m_tags.SetFromText(name, value);
}
