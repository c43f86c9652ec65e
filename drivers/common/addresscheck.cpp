/*
 * Maps a tag data type number to its display name through a table indexed by that number, from 0
 * "Discrete" to 12 "String"; any other number gets a numbered label.
 */
#include "common/addresscheck.h"

#include <array>

namespace vxdriver {

QString DataTypeDisplayName(int dataType)
{
    static constexpr std::array<const char*, 13> kNames = {
        "Discrete",      "Signed 8 bit",   "Signed 16 bit",   "Signed 32 bit", "Unsigned 8 bit",
        "Unsigned 16 bit", "Unsigned 32 bit", "BCD 8 bit",      "BCD 16 bit",    "BCD 32 bit",
        "FloatingPoint 32 bit", "Nothing", "String"};
    if (dataType < 0 || dataType >= int(kNames.size()))
        return QStringLiteral("data type %1").arg(dataType);
    return QString::fromLatin1(kNames[std::size_t(dataType)]);
}

}  // namespace vxdriver
