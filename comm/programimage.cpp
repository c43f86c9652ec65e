/*
 * Builds, from the open project, the program image a write should leave in the marquee, and
 * compares two such images. Of gathers the attributes record, the PLC attribute file bodies, one
 * entry and one name per tag index, and the records of both message lists by number, plus the
 * groups for Quorra and Ondrel marquees. FirstDifference checks these in the same order and
 * reports only the first mismatch, as text naming the item and which side lacks it.
 */
#include "comm/programimage.h"

#include <QFile>

#include "app/corvelmarqueeapp.h"
#include "messages/bzmsg.h"
#include "messages/bzmsglist.h"
#include "drivers/api/littleendian.h"
#include "drivers/api/plcattributefile.h"
#include "project/projectattributes.h"
#include "tags/plcdrivermanager.h"
#include "tags/tagdatabase.h"
#include "tags/tagfile.h"

namespace {

QByteArray TagEntry(const CTagList& tag, CPlcDriverManager& drivers)
{
    QByteArray entry;
    AppendU8(entry, quint8(tag.tagType));
    AppendU8(entry, tag.ioType);
    AppendU8(entry, quint8(tag.dataType));
    AppendU16(entry, quint16(tag.dataType == ASCII_STRING ? tag.numberOfCharacters : tag.ValueWidth()));
    if (tag.IsPlcTag())
        entry.append(CTagFile::FittedMapData(tag, drivers));
    if (tag.tagType == TAG_TYPE_EXPRESSION)
        entry.append(tag.compiledExpression);
    entry.append(tag.name.toLatin1());
    entry.append('\0');
    // The retentive flag and the initial value bytes follow only when this flag byte is 1, so the
    // entry length varies with it.
    AppendU8(entry, tag.hasInitialValue ? 1 : 0);
    if (tag.hasInitialValue) {
        AppendU8(entry, tag.retentive ? 1 : 0);
        entry.append(tag.InitialValueBytes());
    }
    return entry;
}

std::map<quint16, QByteArray> Records(const CBZMsgList& list, const CTagDatabase& tags, bool network)
{
    std::map<quint16, QByteArray> records;
    for (const CBZMsg& message : list.Messages())
        records[message.number] =
            message.BuildRecord(true, MessageRecordContext::For(message, tags, network)).value_or(QByteArray());
    return records;
}

QByteArray AttributeBody(const QString& path)
{
    QFile file(path);
    // A missing path, an unreadable file and an unparsable one all give an empty body, the same as
    // a PLC the project lacks.
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return {};
    const std::optional<PlcAttributeFile> atr = PlcAttributeFile::Parse(file.readAll());
    return atr ? atr->body : QByteArray();
}

// The first key whose value differs, or that only one side has.
template <typename Map>
std::optional<typename Map::key_type> FirstDifferentKey(const Map& a, const Map& b)
{
    auto left = a.begin();
    auto right = b.begin();
    // Walks both ordered maps in step. For example, keys {1,2,5} and {1,3} differ at the second
    // pair, and 2, the smaller, is the key only one side has.
    for (; left != a.end() && right != b.end(); ++left, ++right) {
        if (left->first != right->first)
            return std::min(left->first, right->first);
        if (left->second != right->second)
            return left->first;
    }
    // One map ran out while everything so far matched; the next key of the longer map is the
    // difference.
    if (left != a.end())
        return left->first;
    if (right != b.end())
        return right->first;
    return std::nullopt;
}

QString Presence(bool inWritten)
{
    return inWritten ? QStringLiteral("missing from the marquee") : QStringLiteral("not in the project");
}

template <typename Map>
QString MessageDifference(const Map& written, const Map& read, const QString& what)
{
    const auto number = FirstDifferentKey(written, read);
    if (!number)
        return {};
    // A key held by both maps means the records differ; a key held by only one is reported by
    // Presence as missing from the other side.
    const bool inWritten = written.count(*number) != 0;
    const bool inRead = read.count(*number) != 0;
    return QStringLiteral("%1 %2 %3").arg(what).arg(*number).arg(inWritten && inRead ? QStringLiteral("differs")
                                                                                     : Presence(inWritten));
}

}  // namespace

ProgramImage ProgramImage::Of(CCorvelMarqueeApp& app)
{
    ProgramImage image;
    CPlcDriverManager& drivers = app.PlcDrivers();
    // Built with the same extended-device flag the writer uses for the record it sends.
    image.attributes = app.Attributes().BuildRecord(app.IsExtendedDevice());
    image.plcAttributes[0] = AttributeBody(drivers.AtrPath(1));
    if (drivers.HasSecondPlc())
        image.plcAttributes[1] = AttributeBody(drivers.AtrPath(2));
    for (const CTagList& tag : app.Tags().Tags()) {
        image.tags.emplace(tag.index, TagEntry(tag, drivers));
        image.tagNames.emplace(tag.index, tag.name);
    }
    const bool network = app.IsNetworkAddressing();
    image.messages = Records(app.Messages(), app.Tags(), network);
    image.powerUpMessages = Records(app.PowerUpMessages(), app.Tags(), network);
    if (app.IsQuorraMarquee() || app.IsOndrelMarquee())
        image.groups = app.Groups();
    return image;
}

QString ProgramImage::FirstDifference(const ProgramImage& written, const ProgramImage& read)
{
    if (written.attributes != read.attributes)
        return QStringLiteral("project attributes differ");
    for (int plc = 1; plc <= 2; ++plc) {
        if (written.plcAttributes[std::size_t(plc - 1)] != read.plcAttributes[std::size_t(plc - 1)])
            return QStringLiteral("PLC %1 attributes differ").arg(plc);
    }
    if (const auto index = FirstDifferentKey(written.tags, read.tags)) {
        const bool inWritten = written.tags.count(*index) != 0;
        const bool inRead = read.tags.count(*index) != 0;
        // The name is taken from whichever image holds the tag.
        const auto& names = inWritten ? written.tagNames : read.tagNames;
        return QStringLiteral("tag %1 (%2) %3")
            .arg(*index)
            .arg(names.at(*index))
            .arg(inWritten && inRead ? QStringLiteral("differs") : Presence(inWritten));
    }
    QString difference = MessageDifference(written.messages, read.messages, QStringLiteral("message"));
    if (difference.isEmpty())
        difference = MessageDifference(written.powerUpMessages, read.powerUpMessages, QStringLiteral("power-up message"));
    // Groups are compared last and only as a whole, so no single group is named.
    if (difference.isEmpty() && !(written.groups == read.groups))
        difference = QStringLiteral("network groups differ");
    return difference;
}
