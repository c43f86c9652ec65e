/*
 * Builds the reply to command 98. It parses the stored image, matches initial values to tags using
 * that same database's widths, and writes the counts followed by each entry in image order, with
 * its initial value appended. The header's three LE32 sizes and the packets' entry-count bytes are
 * not copied into the reply.
 */
#include "tools/vellix-sim/simtagdatabasereply.h"

#include "drivers/api/littleendian.h"
#include "tools/vellix-sim/simtagdatabase.h"
#include "tools/vellix-sim/simtaginitialvalues.h"

namespace {

void AppendCounts(QByteArray& reply, const SimTagCounts& counts)
{
    AppendU16(reply, counts.highestIndex);
    AppendU16(reply, counts.internalTags);
    AppendU16(reply, counts.plc1Tags);
    AppendU8(reply, counts.plc1MapBytes);
    AppendU16(reply, counts.plc2Tags);
    AppendU8(reply, counts.plc2MapBytes);
    AppendU16(reply, counts.expressionTags);
}

void AppendExpression(QByteArray& reply, const SimCompiledExpression& expression)
{
    // The flag is inverted: 0 when the expression stores into a write tag, 1 when it does not.
    AppendU8(reply, expression.storesIntoWriteTag ? 0 : 1);
    // The marquee never receives the text, only the compiled words.
    AppendU8(reply, 0);
    reply += expression.editorWords;
}

}  // namespace

std::optional<QByteArray> SimTagDatabaseReply(const QByteArray& image, const QByteArray& initialValues)
{
    const std::optional<SimTagDatabase> database = SimTagDatabase::Parse(image);
    if (!database)
        return std::nullopt;
    // The widths come from the same parsed database, so each value's length matches the width its
    // entry reports.
    const std::map<quint16, SimTagInitialValue> values = SimTagInitialValuesOf(initialValues, database->Widths());
    QByteArray reply;
    AppendCounts(reply, database->counts);
    for (const SimTagEntry& entry : database->entries) {
        AppendU16(reply, entry.index);
        AppendU8(reply, entry.ioType);
        AppendU8(reply, entry.dataType);
        AppendU8(reply, entry.width);
        // mapData is empty for any tag that is not a PLC tag, so this appends nothing for them.
        reply += entry.mapData;
        if (entry.expression)
            AppendExpression(reply, *entry.expression);
        reply += entry.name;
        AppendU8(reply, 0);
        const auto value = values.find(entry.index);
        // With 0 nothing more follows for this tag. With 1 the retentive byte and the value
        // follow.
        AppendU8(reply, value == values.end() ? 0 : 1);
        if (value != values.end()) {
            AppendU8(reply, value->second.retentive);
            reply += value->second.value;
        }
    }
    return reply;
}
