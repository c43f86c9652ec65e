/*
 * Walks the initial values block record by record. Each value's length comes from the tag's width
 * in the database, because the records carry no length of their own. The leading LE16 total length
 * is skipped and not checked. A 2-byte tag's record takes 3 + 2 = 5 bytes.
 */
#include "tools/vellix-sim/simtaginitialvalues.h"

#include "drivers/api/littleendian.h"

namespace {

constexpr qsizetype kLengthBytes = 2;
constexpr qsizetype kRecordFixedBytes = 3;

}  // namespace

std::map<quint16, SimTagInitialValue> SimTagInitialValuesOf(const QByteArray& block,
                                                           const std::map<quint16, SimTagWidth>& widths)
{
    std::map<quint16, SimTagInitialValue> values;
    for (qsizetype at = kLengthBytes; block.size() - at >= kRecordFixedBytes;) {
        const quint16 index = U16At(block, at);
        const auto known = widths.find(index);
        // An unknown tag stops the walk, because the length of its value cannot be known.
        if (known == widths.end())
            break;
        const qsizetype width = known->second.width;
        if (block.size() - at - kRecordFixedBytes < width)
            break;
        // emplace leaves an existing key untouched, so a tag's first record stays and later ones
        // are dropped.
        values.emplace(index, SimTagInitialValue{quint8(block[at + 2]), block.mid(at + kRecordFixedBytes, width)});
        at += kRecordFixedBytes + width;
    }
    return values;
}
