// The PLC drivers as the editor uses them: finding them at start-up,
// validating typed addresses, rebuilding addresses when a tag file is read,
// and sorting a large database by address through the driver.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>

#include "tags/plcdrivercatalog.h"
#include "tags/plcdrivermanager.h"
#include "tags/tagdatabase.h"

namespace {

const QString kProgramFolder = QStringLiteral(VELLIX_BUILT_PROGRAM_DIR);
const QString kDriverFolder = kProgramFolder + QStringLiteral("/PLC_DLLs");
constexpr PlcIdentifier kModbusRtu{0x10, 0x01};

// A Modbus RTU project's manager over a scratch working set.
struct ModbusProject {
    ModbusProject() : manager(catalog, kProgramFolder)
    {
        catalog.StartScan(kDriverFolder);
        manager.SetConfigurationFolder(scratch.path());
        manager.SetProjectPath(QDir(scratch.path()).filePath(QStringLiteral("bench.klq")));
        manager.SelectPlc(1, kModbusRtu);
        manager.PrepareAttributeFiles();
    }
    QTemporaryDir scratch;
    CPlcDriverCatalog catalog;
    CPlcDriverManager manager;
};

QString HoldingRegister(int position)
{
    return QStringLiteral("4%1").arg(position % 65536 + 1, 5, 10, QLatin1Char('0'));
}

void BM_ScanDriverFolder(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(CPlcDriverCatalog::Scan(kDriverFolder).drivers.size());
}
BENCHMARK(BM_ScanDriverFolder)->Unit(benchmark::kMillisecond);

void BM_ValidateAddress(benchmark::State& state)
{
    ModbusProject project;
    int position = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(project.manager.Validate(1, HoldingRegister(position++)));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ValidateAddress);

// Every PLC tag of a tag file gets its address back from its map data.
void BM_RebuildAddresses(benchmark::State& state)
{
    ModbusProject project;
    std::vector<QByteArray> maps;
    for (int position = 0; position < state.range(0); ++position)
        maps.push_back(project.manager.Validate(1, HoldingRegister(position))->mapData);
    for (auto _ : state) {
        for (const QByteArray& map : maps)
            benchmark::DoNotOptimize(project.manager.ReBuildAddress(1, map));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RebuildAddresses)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_SortByAddressThroughDriver(benchmark::State& state)
{
    ModbusProject project;
    CTagDatabase database;
    for (int position = 0; position < state.range(0); ++position) {
        CTagList tag;
        tag.index = std::uint32_t(position + 1);
        tag.name = QStringLiteral("TAG %1").arg(position);
        tag.tagType = TAG_TYPE_PLC;
        // Scattered, so the sort has work to do.
        const ValidatedAddress address = *project.manager.Validate(1, HoldingRegister(position * 7919));
        tag.address = address.address;
        tag.mapData = address.mapData;
        database.Append(tag);
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(database.SortedOrder(TagSortKey::TagAddress, true, &project.manager));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SortByAddressThroughDriver)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace
