// Cost of saving and opening a project's single file: packing the working set
// into the ".vlx" archive and unpacking it again.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "platform/dbutils.h"
#include "project/projectfilename.h"

namespace {

// A large project: a 30000-tag database and two full message lists, with
// contents that compress about as well as real ones (repeated records, varying values).
void WriteLargeWorkingSet(const QString& mainPath)
{
    // In every 64 bytes, the first 48 cycle through 'A'..'Z' by offset, and the last 16 are
    // random. For example, offset 30 gives 'E', and offset 50 takes a random byte. Each call seeds
    // a new generator with 7, so every run writes identical files. A failed write stops the whole
    // program through qFatal.
    const auto write = [](const QString& path, qsizetype size) {
        QByteArray bytes(size, '\0');
        QRandomGenerator generator(7);
        for (qsizetype offset = 0; offset < size; ++offset)
            bytes[offset] = offset % 64 < 48 ? char('A' + offset % 26) : char(generator.bounded(256));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != size)
            qFatal("cannot write %s", qPrintable(path));
    };
    // The other files' paths are derived from the main path, so they sit beside it. The inputs
    // total 3,964,562 bytes.
    write(mainPath, 66);
    write(GetProjectFileName(mainPath, ProjectFileType::TAG_DATABASE), 2'400'000);
    write(GetProjectFileName(mainPath, ProjectFileType::MESSAGES), 1'500'000);
    write(GetProjectFileName(mainPath, ProjectFileType::POWER_UP_MESSAGES), 60'000);
    write(GetProjectFileName(mainPath, ProjectFileType::PROJECT_OPTIONS), 400);
    write(GetProjectFileName(mainPath, ProjectFileType::PLC1_ATTRIBUTES), 4'096);
}

void BM_PackLargeProject(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString mainPath = dir.filePath(QStringLiteral("plant.klq"));
    WriteLargeWorkingSet(mainPath);
    const QString single = dir.filePath(QStringLiteral("plant.vlx"));
    // Each iteration packs into the same path again with a new CDBUtils, replacing the previous
    // archive.
    for (auto _ : state)
        if (!CDBUtils(ProjectWorkingSetLayout()).CreateSingleFormatFile(mainPath, single))
            state.SkipWithError("pack failed");
    // The final archive size is reported beside the time, so it can be compared with the roughly
    // 3.96 MB of input.
    state.counters["vlx_bytes"] = double(QFileInfo(single).size());
}
BENCHMARK(BM_PackLargeProject)->Unit(benchmark::kMillisecond);

void BM_UnpackLargeProject(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString mainPath = dir.filePath(QStringLiteral("plant.klq"));
    WriteLargeWorkingSet(mainPath);
    const QString single = dir.filePath(QStringLiteral("plant.vlx"));
    // The archive is packed once, before the loop, so only unpacking is timed.
    if (!CDBUtils(ProjectWorkingSetLayout()).CreateSingleFormatFile(mainPath, single))
        state.SkipWithError("pack failed");
    // Unpacking targets a separate work folder, away from the originals beside plant.klq. The
    // folder is made once, before timing starts.
    const QString workingPath = dir.filePath(QStringLiteral("work/plant.klq"));
    QDir(dir.path()).mkpath(QStringLiteral("work"));
    for (auto _ : state)
        if (!CDBUtils(ProjectWorkingSetLayout()).CreateProjectFilesFromSingleFileFormat(single, workingPath))
            state.SkipWithError("unpack failed");
}
BENCHMARK(BM_UnpackLargeProject)->Unit(benchmark::kMillisecond);

}  // namespace
