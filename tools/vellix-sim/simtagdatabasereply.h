#pragma once

#include <QByteArray>
#include <optional>

// The answer to command 98: the marquee's tag database in the layout the
// editor reads back, built from the stored image of 97 and the initial values
// block of 88 (docs/simulator.md). All numbers LE:
//   LE16 highest tag index, LE16 INTERNAL count, LE16 PLC 1 count, PLC 1 map
//   bytes, LE16 PLC 2 count, PLC 2 map bytes, LE16 EXPRESSION count;
//   then per tag in image order: LE16 index, IO type, data type, width;
//   PLC tags their map data; expression tags a no-write-tag byte, an empty
//   text (0) and the words LE16 each ending with a 0 word; the name and a 0;
//   has-initial-value, and with 1 the retentive flag and the value.
// None when the image cannot be walked.
std::optional<QByteArray> SimTagDatabaseReply(const QByteArray& tagDatabaseImage, const QByteArray& initialValues);
