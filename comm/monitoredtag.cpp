/*
 * Describes how a monitored tag's value is sized in the marquee's value replies and how it is
 * shown. Of copies what the monitor needs from a tag list entry. ReplyBytes tells a reader how far
 * to step through a reply. ValueText and MonitorReadTimeText build the column texts.
 */
#include "comm/monitoredtag.h"

#include <span>

#include "tags/taglist.h"
#include "tags/valuetypeutilities.h"

int WireValueWidth(TAG_DATA_TYPE type)
{
    // Values travel as wide as the tag file stores them; strings and no type carry none.
    if (type == NOTHING || type == ASCII_STRING)
        return 0;
    return CValueTypeUtilities::FileValueBytesOf(type);
}

MonitoredTag MonitoredTag::Of(const CTagList& tag)
{
    MonitoredTag monitored;
    monitored.index = quint16(tag.index);
    monitored.name = tag.name;
    monitored.dataType = tag.dataType;
    // A negative character count becomes 0, and non-string tags keep length 0.
    monitored.length = tag.dataType == ASCII_STRING ? std::max(0, int(tag.numberOfCharacters)) : 0;
    return monitored;
}

int MonitoredTag::ValueWidth() const
{
    return WireValueWidth(dataType);
}

// Two index bytes come first. A 10-character string takes 2 + 10 + 1 = 13 bytes, and a 4-byte
// number takes 6.
int MonitoredTag::ReplyBytes() const
{
    // A string ends with its 0 byte.
    return IsString() ? length + 3 : ValueWidth() + 2;
}

QString MonitoredTag::ValueText(const QByteArray& value) const
{
    // String bytes are read as Latin-1.
    if (IsString())
        return QString::fromLatin1(value);
    if (dataType == NOTHING)
        return {};
    // Numeric bytes are formatted by the type utilities for this tag's type.
    const CValueTypeUtilities utilities(dataType);
    return utilities.BytesToText(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(value.constData()),
                                                               std::size_t(value.size())));
}

QString MonitorReadTimeText(const QDateTime& time)
{
    const QDate date = time.date();
    const QTime clock = time.time();
    // The hour is padded with a space, not a zero, so 9:05:07 shows as " 9:05:07". The year keeps
    // its last two digits.
    return QString::asprintf("%2d:%02d:%02d %02d-%02d-%02d", clock.hour(), clock.minute(), clock.second(), date.month(),
                             date.day(), date.year() % 100);
}
