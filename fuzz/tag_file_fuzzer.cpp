// Reads arbitrary bytes as a tag database file and as the marquee's tag
// image. Besides memory errors it traps when a failed read changed the
// database, or when a database that was read does not come back the same
// after being written and read again.
#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "fuzzapplication.h"
#include "tags/plcdriverhost.h"
#include "tags/tagdatabase.h"
#include "tags/tagfile.h"
#include "tags/taglist.h"

namespace {

// Two PLCs of 4 and 2 map bytes per tag; every address rebuilds, except map
// data that starts with 0xFF.
class CFuzzDriverHost final : public CPlcDriverHost {
public:
    PlcIdentifier Identifier(int plc) const override
    {
        return plc == 1 ? PlcIdentifier{0x21, 0x01} : PlcIdentifier{0x29, 0x01};
    }
    bool HasSecondPlc() const override { return true; }
    int MapBytesPerTag(int plc) const override { return plc == 1 ? 4 : 2; }
    std::uint8_t DiscreteSize(int) const override { return 1; }
    void ResetConfigAttributes(int) override {}
    bool FormConfigAttributes(int, const QString&, TAG_DATA_TYPE, const QByteArray&, int) override { return true; }
    bool CreateAtrFileWithDefaultAttributes(int) override { return true; }
    std::optional<QString> ReBuildAddress(int plc, const QByteArray& mapData) override
    {
        if (mapData.startsWith(char(0xFF)))
            return std::nullopt;
        return QStringLiteral("P%1:%2").arg(plc).arg(QString::fromLatin1(mapData.toHex()));
    }
    std::optional<int> CompareMapStrings(int, const CTagList& a, const CTagList& b) override
    {
        return a.mapData < b.mapData ? -1 : b.mapData < a.mapData ? 1 : 0;
    }
    bool MatchesInstalledDrivers(PlcIdentifier, PlcIdentifier) override { return true; }
};

CTagDatabase Sentinel()
{
    CTagDatabase database;
    CTagList tag;
    tag.tagType = TAG_TYPE_INTERNAL;
    tag.index = 1;
    tag.name = QStringLiteral("SENTINEL");
    database.Append(tag);
    return database;
}

void ReadOnce(const QByteArray& bytes, bool fromMarquee, CPlcDriverHost& drivers)
{
    const CTagDatabase before = Sentinel();
    CTagDatabase database = before;
    if (!CTagFile::ReadTagBytes(database, bytes, fromMarquee, drivers)) {
        if (!(database == before))
            __builtin_trap();
        return;
    }

    // What was read must survive a write and a second read; the writer sorts,
    // so the second read holds the first one sorted.
    const std::optional<QByteArray> written = CTagFile::TagFileBytes(database, drivers);
    if (!written)
        __builtin_trap();
    CTagDatabase again;
    if (!CTagFile::ReadTagBytes(again, *written, false, drivers))
        __builtin_trap();
    database.SortTags(TagSortKey::TagAddress, true, &drivers);
    if (!(again == database))
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static FuzzApplication application;
    static CFuzzDriverHost drivers;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    ReadOnce(bytes, false, drivers);
    ReadOnce(bytes, true, drivers);
    return 0;
}
