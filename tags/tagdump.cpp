/*
 * Renders tags as tab-separated text lines for comparison, either from a database in memory or
 * from a tag file. A tag file is read with a driver host built from that file's own header rather
 * than from loaded drivers. Helpers pick the location and initial-value columns, each falling back
 * to "-" when a tag has nothing to show.
 */
#include "tags/tagdump.h"

#include <QFile>
#include <QFileInfo>

#include "base/showmessage.h"
#include "tags/fixedplcdriverhost.h"
#include "tags/tagdatabase.h"
#include "tags/tagfile.h"

namespace {

QString Where(const CTagList& tag)
{
    // Expression tags show both their source text and their operand words in decimal, so a change
    // in either one appears in a diff.
    if (tag.tagType == TAG_TYPE_EXPRESSION) {
        QStringList words;
        for (const std::uint16_t word : tag.operandWords)
            words.append(QString::number(word));
        return QStringLiteral("EXP \"%1\" [%2]").arg(tag.expressionText, words.join(QLatin1Char(' ')));
    }
    if (!tag.address.isEmpty())
        return tag.address;
    // Map data is written as space-separated hex bytes, and only when the tag has no address text.
    if (!tag.mapData.isEmpty())
        return QStringLiteral("MAP %1").arg(QString::fromLatin1(tag.mapData.toHex(' ')));
    return QStringLiteral("-");
}

QString InitialValue(const CTagList& tag)
{
    if (!tag.hasInitialValue)
        return QStringLiteral("-");
    if (tag.dataType == ASCII_STRING)
        return QStringLiteral("\"%1\"").arg(tag.initialString);
    // An unknown type prints "?" instead of being passed to the value converter.
    if (!IsKnownDataType(tag.dataType))
        return QStringLiteral("?");
    return CValueTypeUtilities(tag.dataType).BytesToText(tag.initialValue);
}

}  // namespace

QString DumpTag(const CTagList& tag)
{
    // An unknown type number has an empty key, so the raw number is printed in its place.
    const QString dataType = DataTypeKey(tag.dataType);
    return QStringList{QString::number(tag.index),
                       tag.name,
                       TagTypeName(tag.tagType),
                       dataType.isEmpty() ? QString::number(tag.dataType) : dataType,
                       QString::number(tag.ValueWidth()),
                       IoTypeName(tag.ioType),
                       Where(tag),
                       InitialValue(tag),
                       tag.hasInitialValue ? (tag.retentive ? QStringLiteral("YES") : QStringLiteral("NO"))
                                           : QStringLiteral("-")}
        .join(QLatin1Char('\t'));
}

QStringList DumpTagDatabase(const CTagDatabase& database)
{
    QStringList lines;
    lines.reserve(database.Size());
    for (const CTagList& tag : database.Tags())
        lines.append(DumpTag(tag));
    return lines;
}

std::optional<QStringList> DumpTagFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ShowMessage(IDS_ERR_T10_UNABLE_TO_OPEN_TAG_DATABASE, MessageBoxType::IconError);
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    // PLC tags are read against drivers named by the file's header bytes, so dumping a file needs
    // no driver to be loaded.
    CFixedPlcDriverHost drivers = CFixedPlcDriverHost::FromTagFileHeader(bytes);
    CTagDatabase database;
    if (!CTagFile::ReadTagBytes(database, bytes, false, drivers, QFileInfo(path).fileName()))
        return std::nullopt;
    return DumpTagDatabase(database);
}
