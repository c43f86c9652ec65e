// Feeds arbitrary bytes to the body readers (text form, reserved positions,
// editor runs, labels) and arbitrary text and embedded data fields to the text
// form reader. Besides memory errors it traps when a body splits into pieces
// that do not cover it, when a text form read back and written again changes,
// and when the marquee form or the editor's runs do not come back the same.
#include <QByteArray>
#include <QList>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzzapplication.h"
#include "messages/formattedruns.h"
#include "messages/textbody.h"
#include "tags/tagdatabase.h"

namespace {

CTagDatabase MakeTags()
{
    struct Row {
        std::uint32_t index;
        const char* name;
        TAG_DATA_TYPE type;
    };
    // Low bytes that look like body bytes: ESC, '~', 147, 255, a comma.
    const Row rows[] = {{1, "Pump", DISCRETE},        {27, "Name", ASCII_STRING},   {126, "Level", UNSIGNED_INT_16},
                        {147, "Temp", FLOATING_PT_32}, {255, "Tank", BCD_INT_16},    {300, "Count", SIGNED_INT_16},
                        {2, "EOL", UNSIGNED_INT_8},    {3, "S1", SIGNED_INT_32}};
    CTagDatabase tags;
    for (const Row& row : rows) {
        CTagList tag;
        tag.index = row.index;
        tag.name = QString::fromLatin1(row.name);
        tag.tagType = TAG_TYPE_INTERNAL;
        tag.dataType = row.type;
        tags.Append(tag);
    }
    return tags;
}

// Whether the pieces of a body depend only on their own bytes: a short data
// command's formatting test looks at bytes after it, which writing the body
// anew may change.
bool PiecesStandAlone(const TextBody& body, const std::vector<BodyItem>& items)
{
    for (const BodyItem& item : items)
        if (item.kind == BodyItem::Data && (item.length < 6 || std::uint8_t(body[item.position + 3]) == kEscape))
            return false;
    return true;
}

// The final line end of a body is left out of its text form, so a text that
// ends with one loses it on the way back.
bool EndsWithLineEnd(const BodyText& text) { return text.text.endsWith(QStringLiteral("<EOL>")); }

void CheckBody(const TextBody& body, const CTagDatabase& tags)
{
    const std::vector<BodyItem> items = SplitBody(body);
    qsizetype covered = 0;
    for (const BodyItem& item : items) {
        if (item.position != covered || item.length < 1)
            __builtin_trap();
        covered += item.length;
        if (item.kind == BodyItem::Data)
            (void)EmbeddedDataLabel(body.mid(item.position, item.length));
    }
    if (covered != body.size())
        __builtin_trap();

    (void)CheckBodyLength(body);
    const TextBody collapsed = CollapseReservedPositions(body);
    const QByteArray expanded = ExpandReservedPositions(collapsed);
    if (PiecesStandAlone(collapsed, SplitBody(collapsed)) && CollapseReservedPositions(expanded) != collapsed)
        __builtin_trap();

    const TextBody edited = RunsToBody(BodyToRuns(body));
    if (PiecesStandAlone(body, items) && RunsToBody(BodyToRuns(edited)) != edited)
        __builtin_trap();

    // A text form read back gives a body whose text form is stable.
    const BodyText text = BodyToText(body, tags);
    if (BodyToTokenText(body, tags) != text.text)
        __builtin_trap();
    const TextToBodyResult first = TextToBody(text.text, text.embedded, tags);
    if (!first.Ok())
        return;
    const BodyText again = BodyToText(first.body, tags);
    const TextToBodyResult second = TextToBody(again.text, again.embedded, tags);
    if (!second.Ok() || (!EndsWithLineEnd(again) && BodyToText(second.body, tags) != again))
        __builtin_trap();
}

void CheckText(const QByteArray& raw, const CTagDatabase& tags)
{
    // Text and the 28 fields of four entries, separated by line feeds.
    const QList<QByteArray> parts = raw.split('\n');
    std::vector<EmbeddedData> entries;
    for (qsizetype first = 1; first < parts.size(); first += 7) {
        QString fields[7];
        for (qsizetype i = 0; i < 7 && first + i < parts.size(); ++i)
            fields[i] = QString::fromLatin1(parts[first + i]);
        entries.push_back({fields[0], fields[1], fields[2], fields[3], fields[4], fields[5], fields[6]});
    }
    const TextToBodyResult result = TextToBody(QString::fromLatin1(parts.value(0)), entries, tags);
    if (!result.Ok())
        return;
    const BodyText text = BodyToText(result.body, tags);
    const TextToBodyResult back = TextToBody(text.text, text.embedded, tags);
    if (!back.Ok() || (!EndsWithLineEnd(text) && BodyToText(back.body, tags) != text))
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static FuzzApplication application;
    static const CTagDatabase tags = MakeTags();
    const QByteArray raw(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    CheckBody(raw, tags);
    CheckText(raw, tags);
    return 0;
}
