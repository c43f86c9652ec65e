/*
 * Prints each message as one line of tab-separated fields, so that two message files can be
 * compared line by line, and can add the marquee record each message builds. DumpMessageFile loads
 * the list, reads the file's revision byte on its own to decide network addressing, and then calls
 * DumpMessage for each message. DumpMessage uses the tag database for trigger names, limit values
 * and embedded data names.
 */
#include "messages/messagedump.h"

#include <QFile>
#include <QFileInfo>

#include "messages/bzmsglist.h"
#include "messages/textbody.h"
#include "messages/yesno.h"
#include "tags/tagdatabase.h"

namespace {

// Byte 5 of a record is its revision: 1 under network addressing.
constexpr int kRevisionOffset = 5;

QString TokenText(const CBZMsgProp& text, const CTagDatabase& tags)
{
    const BodyText form = BodyToText(text.Text(), tags);
    QStringList names;
    for (const EmbeddedData& data : form.embedded)
        names.append(data.name);
    // Embedded data names follow the text in braces, as in "HI {T1,T2}"; a body without any is
    // just its text.
    return names.isEmpty() ? form.text : form.text + QStringLiteral(" {") + names.join(QLatin1Char(',')) + QLatin1Char('}');
}

// A limit as its tag's value, or all four stored bytes when the tag is unknown.
QString LimitText(const std::array<std::uint8_t, 4>& limit, const CTagList* tag)
{
    if (tag != nullptr && IsKnownDataType(tag->dataType) && tag->dataType != ASCII_STRING)
        return CValueTypeUtilities(tag->dataType).BytesToText(limit);
    // String tags and unknown types fall back to hex, two digits per byte: bytes 00 00 01 2C print
    // as 0000012c.
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(limit.data()), int(limit.size())).toHex());
}

}  // namespace

QString DumpMessage(const CBZMsg& message, const CTagDatabase& tags, bool networkAddressing)
{
    const QString destination = networkAddressing ? QStringLiteral("GROUP=%1").arg(message.marqueeGroup)
                                                  : message.SlaveGroupText() + QLatin1Char('/') + message.UnitText();
    if (message.IsPowerUp())
        return QStringList{message.NumberText(), message.TypeText(), destination, TokenText(message.activeText, tags)}
            .join(QLatin1Char('\t'));

    const CTagList* tag = tags.FindTagByIndex(message.triggerTag);
    const TAG_DATA_TYPE triggerType = tag ? tag->dataType : DISCRETE;
    // A trigger index missing from the database prints as "#index", and its condition as the raw
    // discrete and display values.
    const QString trigger = tag ? QLatin1Char('<') + tag->name + QLatin1Char('>') : QStringLiteral("#%1").arg(message.triggerTag);
    QString condition;
    if (!tag)
        condition = QStringLiteral("COND=%1/%2").arg(message.discreteCondition).arg(message.displayCondition);
    else if (triggerType == DISCRETE || message.displayCondition <= COND_LESS_THAN)
        condition = message.ConditionText(triggerType);
    const QString flags = QStringLiteral("LOG=%1 PRINT=%2 SLAVE=%3 MATCH=%4")
                              .arg(YesNoText(message.log), YesNoText(message.print), YesNoText(message.sendToSlave),
                                   YesNoText(message.matchFrameLine));
    return QStringList{message.NumberText(),
                       message.TypeText(),
                       trigger,
                       condition,
                       LimitText(message.lowLimit, tag),
                       LimitText(message.highLimit, tag),
                       flags,
                       destination,
                       TokenText(message.activeText, tags),
                       message.allowInactiveText ? TokenText(message.inactiveText, tags) : QStringLiteral("-")}
        .join(QLatin1Char('\t'));
}

std::optional<QStringList> DumpMessageFile(const QString& path, const CTagDatabase& tags, bool withRecords)
{
    // Only the .mmd extension, in any case, selects power-up; any other file is read as ordinary
    // messages.
    const bool powerUp = QFileInfo(path).suffix().compare(QLatin1String("mmd"), Qt::CaseInsensitive) == 0;
    CBZMsgList list;
    if (!list.Load(path, powerUp))
        return std::nullopt;

    QFile file(MessageFilePath(path, powerUp));
    // The file is opened again after Load; if it cannot be opened or has 5 bytes or fewer, network
    // addressing is off.
    const bool networkAddressing = file.open(QIODevice::ReadOnly) && file.size() > kRevisionOffset &&
                                   file.read(kRevisionOffset + 1).at(kRevisionOffset) == 1;
    QStringList lines;
    for (const CBZMsg& message : list.Messages()) {
        lines.append(DumpMessage(message, tags, networkAddressing));
        if (!withRecords)
            continue;
        const std::optional<QByteArray> record =
            message.BuildRecord(true, MessageRecordContext::For(message, tags, networkAddressing));
        // A message whose record cannot be built shows "(too long)" in place of its
        // space-separated hex bytes.
        lines.append(QStringLiteral("  record: ") +
                     (record ? QString::fromLatin1(record->toHex(' ')) : QStringLiteral("(too long)")));
    }
    return lines;
}
