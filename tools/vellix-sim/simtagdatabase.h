#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <map>
#include <optional>
#include <vector>

#include "tools/vellix-sim/simcompiledexpression.h"
#include "tools/vellix-sim/simtagwidths.h"

// The tag counts of the tag database image's header.
struct SimTagCounts {
    quint16 highestIndex = 0;
    quint16 internalTags = 0;
    quint16 plc1Tags = 0;
    quint8 plc1MapBytes = 0;
    quint16 plc2Tags = 0;
    quint8 plc2MapBytes = 0;
    quint16 expressionTags = 0;
};

enum class SimTagGroup { Internal, Plc1, Plc2, Expression };

struct SimTagEntry {
    SimTagGroup group = SimTagGroup::Internal;
    quint16 index = 0;
    quint8 ioType = 0;
    quint8 dataType = 0;
    quint8 width = 0;  // 1, 2 or 4; a string's number of characters
    QByteArray mapData;  // PLC tags only
    std::optional<SimCompiledExpression> expression;  // expression tags only
    QByteArray name;
};

// The tag database as the marquee holds it, read from the image of command 97
// (its packets joined). The first packet opens with a 26-byte header: 0, LE16
// highest tag index, LE16 INTERNAL count, LE16 PLC 1 count, PLC 1 map bytes,
// LE16 PLC 2 count, PLC 2 map bytes, LE16 EXPRESSION count, LE32 compiled
// bytes, LE32 value bytes, LE32 name bytes, entries in this packet; later
// packets open with their number of entries. Entries, group after group:
// LE16 index, IO type, data type, width, then a PLC tag's map data or an
// expression tag's compiled words, then the name and a 0 byte.
struct SimTagDatabase {
    SimTagCounts counts;
    std::vector<SimTagEntry> entries;  // in image order

    // No image is an empty database. None when the image cannot be walked
    // to its end: too short, an unknown expression code, counts that do not
    // match the entries it holds.
    static std::optional<SimTagDatabase> Parse(const QByteArray& image);

    // Later entries of the same index win.
    std::map<quint16, SimTagWidth> Widths() const;
};
