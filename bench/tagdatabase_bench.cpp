// A project at the tag limit: building its database, looking tags up, and
// creating internal tags for new objects.
#include <benchmark/benchmark.h>

#include <QFileInfo>
#include <QTemporaryDir>

#include "app/corvelmarqueeapp.h"
#include "app/scripteduserinteraction.h"
#include "tags/fixedplcdriverhost.h"
#include "tags/tagdatabase.h"
#include "tags/tagfile.h"
#include "tags/tagimage.h"

namespace {

// The database size used by every benchmark here, and the count that BM_ReadTagFile expects to
// read back.
constexpr int kTagCount = 30000;

// All four tag types, a tenth of the tags with initial values.
std::vector<CTagList> LargeTagSet(int tagCount = kTagCount)
{
    std::vector<CTagList> tags;
    for (int position = 0; position < tagCount; ++position) {
        CTagList tag;
        tag.index = std::uint32_t(position + 1);
        // The type cycles through the values 1 to 4 by position, so each value covers a quarter of
        // the tags before the fold below.
        tag.tagType = 1 + position % 4;
        tag.name = QStringLiteral("LINE %1 STATION %2").arg(position / 100).arg(position % 100);
        // Every seventh position (0, 7, 14, …) is a 12-character string. The others are 16-bit
        // with no character count.
        tag.dataType = position % 7 == 0 ? ASCII_STRING : UNSIGNED_INT_16;
        tag.numberOfCharacters = tag.dataType == ASCII_STRING ? 12 : 0;
        if (tag.tagType == TAG_TYPE_PLC2)
            tag.tagType = TAG_TYPE_PLC;  // one PLC, as most projects have
        if (tag.IsPlcTag()) {
            // The number wraps after 9999 and is padded to four digits. Position 0 gives "40001"
            // and position 9999 gives "40001" again, so addresses repeat.
            tag.address = QStringLiteral("4%1").arg(position % 9999 + 1, 4, 10, QLatin1Char('0'));
            // leftJustified pads short numbers with zero bytes up to 4 bytes and leaves longer
            // ones whole. Position 7 gives "7" plus three zero bytes, and position 12345 gives
            // five bytes.
            tag.mapData = QByteArray::number(position).leftJustified(4, '\0');
        }
        if (tag.tagType == TAG_TYPE_EXPRESSION) {
            tag.expressionText = QStringLiteral("A + B");
            tag.operandWords = {1, 2, 3};
            tag.compiledExpression = QByteArray(12, '\x01');
        }
        // Positions 0, 10, 20, … are flagged, which is 3000 of 30000 tags. The value and string
        // below are set on every tag, and only this flag differs.
        tag.hasInitialValue = position % 10 == 0;
        tag.initialValue = {0x34, 0x12, 0, 0};
        tag.initialString = QStringLiteral("READY");
        tags.push_back(std::move(tag));
    }
    return tags;
}

CTagDatabase LargeDatabase(int tagCount = kTagCount)
{
    CTagDatabase database;
    // The temporary vector's tags are moved in, so no second copy is made.
    for (CTagList& tag : LargeTagSet(tagCount))
        database.Append(std::move(tag));
    return database;
}

void BM_BuildDatabase(benchmark::State& state)
{
    // The tags are built once outside the loop, so the rounds time Append alone. Each Append
    // copies from this const vector.
    const std::vector<CTagList> tags = LargeTagSet();
    for (auto _ : state) {
        CTagDatabase database;
        for (const CTagList& tag : tags)
            database.Append(tag);
        benchmark::DoNotOptimize(database.Size());
    }
}
BENCHMARK(BM_BuildDatabase)->Unit(benchmark::kMillisecond);

void BM_LookUpEveryTag(benchmark::State& state)
{
    const CTagDatabase database = LargeDatabase();
    for (auto _ : state) {
        int found = 0;
        for (const CTagList& tag : database.Tags())
            found += database.FindTagByIndex(tag.index) != nullptr && database.FindTagByName(tag.name) != nullptr;
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_LookUpEveryTag)->Unit(benchmark::kMillisecond);

// 29000 tags, so that the thousand new ones take the last free indexes.
void BM_Create1000InternalTags(benchmark::State& state)
{
    const CTagDatabase base = LargeDatabase(kTagCount - 1000);
    // This is declared outside the loop so that the assignment below replaces last round's copy.
    CTagDatabase database;
    for (auto _ : state) {
        state.PauseTiming();
        database = base;  // the old copy goes while the clock is stopped
        state.ResumeTiming();
        // Each round starts from an unchanged 29000-tag copy, so every round's thousand creations
        // meet the same free indexes.
        for (int created = 0; created < 1000; ++created)
            benchmark::DoNotOptimize(database.CreateInternalTag(0, 15));
    }
}
BENCHMARK(BM_Create1000InternalTags)->Unit(benchmark::kMillisecond);

void BM_SortByAddress(benchmark::State& state)
{
    const CTagDatabase base = LargeDatabase();
    CTagDatabase database;
    for (auto _ : state) {
        state.PauseTiming();
        database = base;  // the old copy goes while the clock is stopped
        state.ResumeTiming();
        // The sort works in place, so the fresh copy gives every round the same input order.
        database.SortTags(TagSortKey::TagAddress, true);
    }
}
BENCHMARK(BM_SortByAddress)->Unit(benchmark::kMillisecond);

// The project's drivers: one PLC with 4 map bytes per tag.
CFixedPlcDriverHost Drivers()
{
    return CFixedPlcDriverHost({0x10, 0x01}, 4);
}

void BM_WriteTagFile(benchmark::State& state)
{
    QTemporaryDir dir;
    CScriptedUserInteraction ui;
    CCorvelMarqueeApp app(AppEnvironment::InScratchFolder(dir.path()), ui);
    const CTagDatabase database = LargeDatabase();
    CFixedPlcDriverHost drivers = Drivers();
    // Every round writes to the same path and replaces the file.
    const QString path = dir.filePath(QStringLiteral("plant.mtd"));
    for (auto _ : state)
        if (!CTagFile::WriteTagFile(database, path, drivers))
            state.SkipWithError("write failed");
    // Measured once, after the last write.
    state.counters["file_bytes"] = double(QFileInfo(path).size());
}
BENCHMARK(BM_WriteTagFile)->Unit(benchmark::kMillisecond);

void BM_ReadTagFile(benchmark::State& state)
{
    QTemporaryDir dir;
    CScriptedUserInteraction ui;
    CCorvelMarqueeApp app(AppEnvironment::InScratchFolder(dir.path()), ui);
    CFixedPlcDriverHost drivers = Drivers();
    const QString path = dir.filePath(QStringLiteral("plant.mtd"));
    // The file is written once before timing. Every round reads this same file into a new, empty
    // database.
    if (!CTagFile::WriteTagFile(LargeDatabase(), path, drivers))
        state.SkipWithError("write failed");
    for (auto _ : state) {
        CTagDatabase database;
        // Comparing the size with kTagCount makes a read that drops tags count as a failure.
        if (!CTagFile::ReadTagFile(database, path, false, drivers) || database.Size() != kTagCount)
            state.SkipWithError("read failed");
    }
}
BENCHMARK(BM_ReadTagFile)->Unit(benchmark::kMillisecond);

void BM_BuildMarqueeImages(benchmark::State& state)
{
    const CTagDatabase database = LargeDatabase();
    CFixedPlcDriverHost drivers = Drivers();
    for (auto _ : state) {
        // Both images are built every round before the packet result is checked. A failed packet
        // build therefore still costs a full initial-values image.
        const auto packets = CTagImage::BuildTagDatabasePackets(database, drivers);
        const QByteArray initialValues = CTagImage::BuildInitialValuesImage(database);
        if (!packets)
            state.SkipWithError("image failed");
        benchmark::DoNotOptimize(initialValues.size());
    }
}
BENCHMARK(BM_BuildMarqueeImages)->Unit(benchmark::kMillisecond);

}  // namespace
