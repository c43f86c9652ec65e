/*
 * Supplies the texts a preview shows in place of the data commands embedded in message bodies.
 * DataText reads the command code and passes tag commands to TagText, which prefers a value set
 * through SetValue and otherwise uses the tag's initial value. Time and date use m_moment when it
 * is set; other commands show their label. EmbeddedTags lists each tag index referred to by a set
 * of bodies once.
 */
#include "messages/previewsamplevalues.h"

#include <algorithm>

#include "tags/tagdatabase.h"
#include "tags/valuetypeutilities.h"

namespace {

constexpr int kCodeOffset = 2;
constexpr int kIndexOffset = 3;

// The index is little-endian at bytes 3 and 4: bytes 0x12 and 0x01 give 0x0112, which is 274. A
// command too short for both bytes gives 0.
std::uint16_t TagIndexOf(const QByteArray& command)
{
    if (command.size() < kIndexOffset + 2)
        return 0;
    return std::uint16_t(std::uint8_t(command[kIndexOffset]) | (std::uint8_t(command[kIndexOffset + 1]) << 8));
}

bool IsNumericType(TAG_DATA_TYPE type)
{
    // This relies on the TAG_DATA_TYPE order: every type below ASCII_STRING other than DISCRETE
    // and NOTHING counts as numeric.
    return type != DISCRETE && type != NOTHING && type != ASCII_STRING && type <= ASCII_STRING;
}

// The text of a discrete command after the tag index: ON text, 0, OFF text, 0.
QByteArray DiscreteText(const QByteArray& command, bool on)
{
    // For "ON\0OFF\0" after the index, on gives "ON" and off gives "OFF". With no terminator, the
    // whole rest is the ON text and the OFF text is empty.
    const QByteArray texts = command.mid(kIndexOffset + 2);
    const qsizetype end = texts.indexOf('\0');
    if (on)
        return end < 0 ? texts : texts.left(end);
    if (end < 0)
        return {};
    const QByteArray rest = texts.mid(end + 1);
    const qsizetype restEnd = rest.indexOf('\0');
    return restEnd < 0 ? rest : rest.left(restEnd);
}

// Sign characters only: anything outside Latin-1 shows as '?'.
QByteArray SignText(const QString& text)
{
    return text.toLatin1();
}

// Formats 2 and 3 count hours 1 to 12; the sign shows no AM/PM mark.
QString TimeText(const QTime& time, int format)
{
    const bool twelveHour = format >= 2;
    // In the twelve-hour formats, hours 0 and 12 both show as 12 and 13 shows as 1. Even formats
    // add seconds, so 13:05:09 gives "01:05:09" in format 2 and "13:05" in format 1.
    const int hour = twelveHour ? (time.hour() % 12 == 0 ? 12 : time.hour() % 12) : time.hour();
    const bool seconds = format % 2 == 0;
    return QStringLiteral("%1").arg(hour, 2, 10, QLatin1Char('0')) +
           time.toString(seconds ? QStringLiteral(":mm:ss") : QStringLiteral(":mm"));
}
const char* const kDateFormats[] = {"dd-MMM-yy", "dd/MM/yy", "MM/dd/yy", "yy/MM/dd"};

}  // namespace

void CPreviewSampleValues::SetValue(std::uint16_t index, const QString& value)
{
    // An empty value removes the entry, so the tag goes back to its initial value instead of
    // showing nothing.
    if (value.isEmpty())
        m_values.erase(index);
    else
        m_values[index] = value;
}

QString CPreviewSampleValues::ValueText(std::uint16_t index) const
{
    const auto typed = m_values.find(index);
    return typed != m_values.end() ? typed->second : InitialValueText(index);
}

QString CPreviewSampleValues::InitialValueText(std::uint16_t index) const
{
    const CTagList* tag = m_tags.FindTagByIndex(index);
    if (tag == nullptr)
        return {};
    if (tag->dataType == ASCII_STRING)
        return tag->initialString;
    if (tag->dataType == DISCRETE)
        return tag->initialValue[0] != 0 ? QStringLiteral("1") : QStringLiteral("0");
    if (!IsNumericType(tag->dataType))
        return {};
    QString text;
    CValueTypeUtilities(tag->dataType).FormatTagValue(text, tag->initialValue, 0, 0, 0, 0);
    return text.trimmed();
}

QByteArray CPreviewSampleValues::TagText(const QByteArray& command, std::uint8_t code) const
{
    const std::uint16_t index = TagIndexOf(command);
    const CTagList* tag = m_tags.FindTagByIndex(index);
    const auto typed = m_values.find(index);
    if (code == CODE_DISCRETE_TAG) {
        const QString value = ValueText(index).trimmed();
        // Any value except empty, "0" or OFF in any case counts as on, so "1", "yes" and "on" all
        // pick the ON text.
        const bool on = !value.isEmpty() && value != QLatin1String("0") && value.compare(QLatin1String("OFF"), Qt::CaseInsensitive) != 0;
        return DiscreteText(command, on);
    }
    // A typed value is shown as typed for every tag kind, without the command's number format.
    if (code == CODE_STRING_TAG || typed != m_values.end())
        return SignText(ValueText(index));
    // A numeric tag's initial value, in the command's own display format.
    if (tag == nullptr || !IsNumericType(tag->dataType) || command.size() < 9)
        return {};
    QString text;
    CValueTypeUtilities(tag->dataType).FormatTagValue(text, tag->initialValue, std::uint8_t(command[5]),
                                                      std::uint8_t(command[6]), std::uint8_t(command[7]),
                                                      std::uint8_t(command[8]));
    return SignText(text);
}

QByteArray CPreviewSampleValues::DataText(const QByteArray& command) const
{
    if (command.size() <= kCodeOffset)
        return {};
    const std::uint8_t code = std::uint8_t(command[kCodeOffset]);
    switch (code) {
    case CODE_DISCRETE_TAG:
    case CODE_NUMERIC_TAG:
    case CODE_STRING_TAG:
        return TagText(command, code);
    case CODE_TIME:
    case CODE_DATE: {
        // Only formats 0 to 3 have a pattern in kDateFormats and in TimeText. A higher format, or
        // no moment set, shows the command's label instead.
        const int format = command.size() > 3 ? std::uint8_t(command[3]) : 0;
        if (!m_moment || format > 3)
            return EmbeddedDataLabel(command).toLatin1();
        return SignText(code == CODE_TIME ? TimeText(m_moment->time(), format)
                                          : m_moment->date().toString(QLatin1String(kDateFormats[format])).toUpper());
    }
    case CODE_PRINTER_STRING:
    case CODE_SLAVE_STRING:
        return EmbeddedDataLabel(command).toLatin1();
    default:
        // An unknown command is left out rather than reported on every frame.
        return {};
    }
}

std::vector<CPreviewSampleValues::EmbeddedTag> CPreviewSampleValues::EmbeddedTags(const std::vector<TextBody>& bodies) const
{
    std::vector<EmbeddedTag> found;
    for (const TextBody& body : bodies)
        for (const BodyItem& item : SplitBody(body)) {
            // A command shorter than 5 bytes cannot hold a code and a two-byte index.
            if (item.kind != BodyItem::Data || item.length < 5)
                continue;
            const QByteArray command = body.mid(item.position, item.length);
            const std::uint8_t code = std::uint8_t(command[kCodeOffset]);
            if (code != CODE_DISCRETE_TAG && code != CODE_NUMERIC_TAG && code != CODE_STRING_TAG)
                continue;
            const std::uint16_t index = TagIndexOf(command);
            // Only the first occurrence of each index is kept, in body order. An unknown index is
            // named "#" followed by its number.
            if (std::any_of(found.begin(), found.end(), [index](const EmbeddedTag& tag) { return tag.index == index; }))
                continue;
            const CTagList* tag = m_tags.FindTagByIndex(index);
            found.push_back({index, tag ? tag->name : QStringLiteral("#%1").arg(index)});
        }
    return found;
}
