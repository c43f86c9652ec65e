/*
 * Keeps the tag names decoded from map data, per station number, adding a name only when no
 * case-insensitive match is already listed for that station.
 */
#include "controllogix/clxtagrecord.h"

#include "controllogix/clxmapdata.h"

namespace clx {

bool ClxTagRecord::Record(const unsigned char* mapData)
{
    const std::optional<ClxAddress> address = ClxMapData::Decode(mapData);
    if (!address)
        return false;
    QStringList& names = m_tags[address->StationId()];
    if (!names.contains(address->Name(), Qt::CaseInsensitive))
        names.append(address->Name());
    return true;
}

QStringList ClxTagRecord::TagsOf(int stationId) const
{
    // Numbers outside 0-255 cannot be a station key, so they get an empty list before the
    // narrowing cast.
    if (stationId < 0 || stationId > 255)
        return {};
    const auto found = m_tags.find(std::uint8_t(stationId));
    return found == m_tags.end() ? QStringList() : found->second;
}

}  // namespace clx
