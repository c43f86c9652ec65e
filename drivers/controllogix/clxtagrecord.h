#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <map>

// The tags of each PLC gathered while the editor forms the configuration
// before a tag file is written; one entry per tag name, whatever its case.
namespace clx {

class ClxTagRecord {
public:
    // False for map data that does not decode.
    bool Record(const unsigned char* mapData);
    void Reset() { m_tags.clear(); }
    QStringList TagsOf(int stationId) const;
    int PlcCount() const { return int(m_tags.size()); }

private:
    std::map<std::uint8_t, QStringList> m_tags;
};

}  // namespace clx
