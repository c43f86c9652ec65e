// Tag lists in and out at the size of real plants: a Logix export of 50 000
// tag rows, and a project of 30 000 tags exported and imported as CSV and as
// a workbook, every address checked by the real driver.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "app/scripteduserinteraction.h"
#include "base/showmessage.h"
#include "tags/controllogixtagimport.h"
#include "tags/plcdrivercatalog.h"
#include "tags/plcdrivermanager.h"
#include "tags/tagaddressvalidator.h"
#include "tags/tagdatabase.h"
#include "tags/taglistexport.h"
#include "tags/taglistimport.h"

namespace {

// The built program folder comes from a build-time macro. Its PLC_DLLs subfolder is scanned for
// drivers.
const QString kProgramFolder = QStringLiteral(VELLIX_BUILT_PROGRAM_DIR);
constexpr PlcIdentifier kControlLogix{0x01, 0x20};
constexpr PlcIdentifier kModbusRtu{0x10, 0x01};

// catalog is declared before manager, so it is already built when the manager's initializer
// receives it.
struct DriverProject {
    explicit DriverProject(PlcIdentifier plc) : manager(catalog, kProgramFolder)
    {
        // Every call made while this object lives gets the scripted interaction. The destructor
        // clears the registration so nothing points at the destroyed ui.
        SetCurrentUserInteraction(&ui);
        // The driver folder is scanned before PLC 1 is selected and its attribute files are
        // prepared in the scratch folder.
        catalog.StartScan(kProgramFolder + QStringLiteral("/PLC_DLLs"));
        manager.SetConfigurationFolder(scratch.path());
        manager.SetProjectPath(QDir(scratch.path()).filePath(QStringLiteral("bench.klq")));
        manager.SelectPlc(1, plc);
        manager.PrepareAttributeFiles();
    }
    ~DriverProject() { SetCurrentUserInteraction(nullptr); }
    // Joins a file name onto the scratch folder, so benchmark files go away with the temporary
    // directory.
    QString Path(const char* name) const { return QDir(scratch.path()).filePath(QString::fromLatin1(name)); }

    CScriptedUserInteraction ui;
    QTemporaryDir scratch;
    CPlcDriverCatalog catalog;
    CPlcDriverManager manager;
};

// As the PLC software writes it: remarks, a header, quoted descriptions, a
// program's block under the header again.
QByteArray LogixExport(int rows)
{
    // Remark, version and header lines come first, each ended by a carriage return and line feed.
    QByteArray file = "remark,\"CSV-Import-Export\"\r\n0.3\r\nTYPE,SCOPE,NAME,DESCRIPTION,DATATYPE,SPECIFIER,ATTRIBUTES\r\n";
    const char* types[] = {"DINT", "BOOL", "REAL", "INT", "DINT", "BOOL", "STRING", "REAL", "DINT", "TIMER"};
    for (int row = 0; row < rows; ++row) {
        // The header is repeated at the midpoint. With 50000 rows it comes before row 25000.
        if (row == rows / 2)
            file += "TYPE,SCOPE,NAME,DESCRIPTION,DATATYPE,SPECIFIER,ATTRIBUTES\r\n";
        // The first half has an empty scope and the second half is scoped to MainProgram. For
        // 50000 rows, rows 0–24999 and 25000–49999.
        const QByteArray scope = row >= rows / 2 ? "MainProgram" : "";
        // Row 1234 is named Line_12_Station_34. Its quoted description holds a comma and doubled
        // quotes, so the reader must respect CSV quoting. The data type cycles through the ten
        // entries by row.
        file += "TAG," + scope + ",Line_" + QByteArray::number(row / 100) + "_Station_" + QByteArray::number(row % 100) +
                ",\"Station " + QByteArray::number(row) + ", \"\"line\"\" $N note\"," + types[row % 10] +
                ",,\"(RADIX := Decimal, ExternalAccess := Read/Write)\"\r\n";
    }
    return file;
}

void BM_ControlLogixImport(benchmark::State& state)
{
    DriverProject project(kControlLogix);
    CDriverAddressValidator validator(project.manager);
    // The export text is built once outside timing, so the rounds measure only parsing and
    // validation.
    const QByteArray file = LogixExport(int(state.range(0)));
    int imported = 0;
    for (auto _ : state) {
        CTagDatabase database;
        imported = CControlLogixTagImport(database, validator, nullptr).Import(file, 1).imported;
        benchmark::DoNotOptimize(imported);
    }
    // The count is taken from the last round.
    state.counters["imported"] = imported;
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ControlLogixImport)->Arg(50000)->Unit(benchmark::kMillisecond);

// Internal, PLC and string tags with initial values, as a large project has them.
CTagDatabase LargeDatabase(CPlcDriverManager& drivers, int count)
{
    CTagDatabase database;
    database.Reserve(count);
    for (int position = 0; position < count; ++position) {
        CTagList tag;
        tag.index = std::uint32_t(position + 1);
        tag.name = QStringLiteral("LINE %1 STATION %2").arg(position / 100).arg(position % 100);
        // One tag in three (positions 0, 3, 6, …) is internal. The rest are PLC tags validated by
        // the driver.
        tag.tagType = position % 3 == 0 ? TAG_TYPE_INTERNAL : TAG_TYPE_PLC;
        tag.dataType = position % 7 == 0 ? ASCII_STRING : UNSIGNED_INT_16;
        tag.numberOfCharacters = tag.dataType == ASCII_STRING ? 12 : 0;
        if (tag.IsPlcTag()) {
            const std::optional<ValidatedAddress> address =
                drivers.Validate(1, QStringLiteral("4%1").arg(position % 65535 + 1, 5, 10, QLatin1Char('0')));
            tag.address = address->address;
            tag.mapData = address->mapData;
        }
        tag.hasInitialValue = position % 10 == 0;
        tag.initialValue = {0x34, 0x12, 0, 0};
        tag.initialString = QStringLiteral("READY");
        database.Append(std::move(tag));
    }
    return database;
}

void BM_ExportTags(benchmark::State& state, const char* fileName)
{
    DriverProject project(kModbusRtu);
    const CTagDatabase database = LargeDatabase(project.manager, int(state.range(0)));
    const QString path = project.Path(fileName);
    for (auto _ : state)
        benchmark::DoNotOptimize(ExportTagList(database, path));
    // Measured once, after the last export.
    state.counters["bytes"] = double(QFile(path).size());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
// The two runs differ only in the file name given to ExportTagList.
BENCHMARK_CAPTURE(BM_ExportTags, csv, "tags.csv")->Arg(30000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ExportTags, xlsx, "tags.xlsx")->Arg(30000)->Unit(benchmark::kMillisecond);

void BM_ImportTags(benchmark::State& state, const char* fileName)
{
    DriverProject project(kModbusRtu);
    const QString path = project.Path(fileName);
    // The file is exported once before timing. Every round then reads and parses it again, so file
    // reading is part of the measured time.
    ExportTagList(LargeDatabase(project.manager, int(state.range(0))), path);
    CDriverAddressValidator validator(project.manager);
    int imported = 0;
    for (auto _ : state) {
        CTagDatabase database;
        const std::optional<TagTable> table = ReadTagTable(path);
        // The column mapping is built from the file's own header row each round.
        imported = CTagListImport(database, validator).Import(*table, TagImportMapping::FromHeader(table->Header())).imported;
        benchmark::DoNotOptimize(imported);
    }
    state.counters["imported"] = imported;
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK_CAPTURE(BM_ImportTags, csv, "tags.csv")->Arg(30000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ImportTags, xlsx, "tags.xlsx")->Arg(30000)->Unit(benchmark::kMillisecond);

}  // namespace
