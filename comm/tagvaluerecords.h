#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <functional>
#include <optional>
#include <vector>

// One tag value in the reply to command 89.
struct TagValueRecord {
    quint16 index = 0;
    quint8 flags = 0;
    QByteArray value;

    bool operator==(const TagValueRecord&) const = default;
};

// The width of a tag's value by its index, as its data type gives it; none
// for an index the project does not know.
using TagValueWidth = std::function<std::optional<int>(quint16 index)>;

class CTagDatabase;

// Widths from the project's tags; the database must outlive the result.
TagValueWidth TagValueWidthsOf(const CTagDatabase& tags);

// The reply to command 89: LE16 total length (its own two bytes included),
// which must be the number of bytes received, then records of LE16 index,
// flag byte and the value. None when the length disagrees, a record runs
// past the end or names an unknown tag.
std::optional<std::vector<TagValueRecord>> ParseTagValueRecords(const QByteArray& reply,
                                                                const TagValueWidth& widthOf);
