#include "platform/dbutils.h"

#include <sys/stat.h>
#include <zip.h>

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>
#include <algorithm>
#include <cstdio>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "base/showmessage.h"

namespace {

// Every save packs the project: libzip's own default, the best (and slowest)
// level, made a large project's save take half a second. The fastest level
// packs it some twenty times faster for about 2 % more bytes.
constexpr zip_uint32_t kDeflateLevel = 1;

// Entries are named by extension alone, so that an archive unpacks under any
// base name.
constexpr char kEntryStem[] = "project";

constexpr zip_uint32_t kRegularFileAttributes = zip_uint32_t{S_IFREG | 0644} << 16;
constexpr qint64 kCopyChunk = 64 * 1024;

struct ZipDiscard {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct ZipSourceFree {
    void operator()(zip_source_t* source) const { zip_source_free(source); }
};
struct ZipFileClose {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};
using ZipArchive = std::unique_ptr<zip_t, ZipDiscard>;
using ZipSource = std::unique_ptr<zip_source_t, ZipSourceFree>;
using ZipFile = std::unique_ptr<zip_file_t, ZipFileClose>;

void ReportFileNotFound(const QString& path)
{
    ShowMessage(IDS_ERR_M18_FILE_NOT_FOUND, MessageBoxType::Ok | MessageBoxType::IconError, path);
}

void ReportCannotOpen(const QString& path)
{
    ShowMessage(IDS_ERR_M19_UNABLE_TO_OPEN_FILE, MessageBoxType::Ok | MessageBoxType::IconError, path);
}

void ReportCannotDelete(const QString& path)
{
    ShowMessage(IDS_ERR_M20_UNABLE_TO_DELETE_FILE, MessageBoxType::Ok | MessageBoxType::IconError, path);
}

void ReportNotAProject(const QString& path)
{
    ShowMessage(IDS_ERR_M29_NOT_VALID_PROJECT_FILE, MessageBoxType::Ok | MessageBoxType::IconError, path);
}

void ReportInvalidArguments()
{
    ShowMessage(IDS_INVALID_ARGUMENTS, MessageBoxType::Ok | MessageBoxType::IconError);
}

// Slot 0 holds the main file, the companions follow in the layout's order.
QByteArray EntryName(const CWorkingSetLayout& layout, qsizetype slot)
{
    return QByteArray(kEntryStem) + layout.SlotExtension(slot).toLatin1();
}

std::optional<qsizetype> SlotOfEntryName(const CWorkingSetLayout& layout, const char* name)
{
    if (name == nullptr)
        return std::nullopt;
    const QByteArray raw(name);
    for (qsizetype slot = 0; slot < layout.SlotCount(); ++slot)
        if (raw == EntryName(layout, slot))
            return slot;
    return std::nullopt;
}

// A main path whose extension is a companion's would make two files of the set
// one and the same.
bool IsUsableMainPath(const CWorkingSetLayout& layout, const QString& mainPath)
{
    if (mainPath.isEmpty() || QFileInfo(mainPath).fileName().isEmpty())
        return false;
    const QStringList files = layout.Files(mainPath).mid(1) + layout.ScratchFiles(mainPath);
    return !files.contains(mainPath);
}

// Dangling links count: they are files of the set too.
bool IsPresent(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

struct PackedFile {
    QByteArray entryName;
    QByteArray bytes;
    time_t modified = 0;
};

// Reads every file of the working set that exists; the main file must.
std::optional<std::vector<PackedFile>> ReadWorkingSet(const CWorkingSetLayout& layout, const QString& mainPath)
{
    const QStringList paths = layout.Files(mainPath);
    std::vector<PackedFile> files;
    for (qsizetype slot = 0; slot < paths.size(); ++slot) {
        const QString& path = paths[slot];
        if (slot != 0 && !IsPresent(path))
            continue;
        QFile file(path);
        if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
            ReportCannotOpen(path);
            return std::nullopt;
        }
        // An archive that could not be unpacked again must not be made.
        if (file.size() > CDBUtils::kMaxEntrySize) {
            ReportNotAProject(path);
            return std::nullopt;
        }
        PackedFile packed{EntryName(layout, slot), file.readAll(),
                          static_cast<time_t>(QFileInfo(file).lastModified().toSecsSinceEpoch())};
        if (file.error() != QFileDevice::NoError || packed.bytes.size() > CDBUtils::kMaxEntrySize) {
            ReportCannotOpen(path);
            return std::nullopt;
        }
        files.push_back(std::move(packed));
    }
    return files;
}

std::optional<QByteArray> ReadWholeSource(zip_source_t* source)
{
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_source_stat(source, &stat) != 0 || (stat.valid & ZIP_STAT_SIZE) == 0
        || stat.size > static_cast<zip_uint64_t>(std::numeric_limits<qsizetype>::max()))
        return std::nullopt;
    if (zip_source_open(source) != 0)
        return std::nullopt;
    QByteArray bytes(static_cast<qsizetype>(stat.size), Qt::Uninitialized);
    qsizetype done = 0;
    while (done < bytes.size()) {
        const zip_int64_t got = zip_source_read(source, bytes.data() + done, static_cast<zip_uint64_t>(bytes.size() - done));
        if (got <= 0)
            break;
        done += static_cast<qsizetype>(got);
    }
    zip_source_close(source);
    if (done != bytes.size())
        return std::nullopt;
    return bytes;
}

// The whole archive is made in memory so that the file on disk is written in
// one piece and replaced atomically.
std::optional<QByteArray> BuildArchive(const std::vector<PackedFile>& files)
{
    zip_error_t error;
    zip_error_init(&error);
    ZipSource buffer(zip_source_buffer_create(nullptr, 0, 0, &error));
    ZipArchive archive(buffer ? zip_open_from_source(buffer.get(), ZIP_TRUNCATE, &error) : nullptr);
    zip_error_fini(&error);
    if (!archive)
        return std::nullopt;
    // The archive now owns the first reference; this one keeps the bytes after zip_close.
    zip_source_keep(buffer.get());

    for (const PackedFile& file : files) {
        zip_source_t* data = zip_source_buffer(archive.get(), file.bytes.constData(),
                                               static_cast<zip_uint64_t>(file.bytes.size()), 0);
        if (data == nullptr)
            return std::nullopt;
        const zip_int64_t index = zip_file_add(archive.get(), file.entryName.constData(), data, 0);
        if (index < 0) {
            zip_source_free(data);
            return std::nullopt;
        }
        const auto entry = static_cast<zip_uint64_t>(index);
        if (zip_set_file_compression(archive.get(), entry, ZIP_CM_DEFLATE, kDeflateLevel) != 0
            || zip_file_set_external_attributes(archive.get(), entry, 0, ZIP_OPSYS_UNIX, kRegularFileAttributes) != 0
            || zip_file_set_mtime(archive.get(), entry, file.modified, 0) != 0)
            return std::nullopt;
    }
    if (zip_close(archive.get()) != 0)
        return std::nullopt;
    static_cast<void>(archive.release());  // zip_close freed it
    return ReadWholeSource(buffer.get());
}

// Checks one entry's metadata; no byte of it is read here.
bool IsAcceptableEntry(zip_t* archive, zip_uint64_t index)
{
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive, index, 0, &stat) != 0)
        return false;
    constexpr zip_uint64_t kNeeded = ZIP_STAT_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_ENCRYPTION_METHOD;
    if ((stat.valid & kNeeded) != kNeeded || stat.size > static_cast<zip_uint64_t>(CDBUtils::kMaxEntrySize))
        return false;
    if (stat.encryption_method != ZIP_EM_NONE
        || (stat.comp_method != ZIP_CM_STORE && stat.comp_method != ZIP_CM_DEFLATE))
        return false;
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0)
        return false;
    if (system == ZIP_OPSYS_UNIX) {
        // Links, folders and devices have no place in a working set.
        const zip_uint32_t fileType = (attributes >> 16) & S_IFMT;
        if (fileType != 0 && fileType != S_IFREG)
            return false;
    }
    return true;
}

// Which entry of the archive fills each slot of the working set; nullopt when
// the archive is not a working set.
std::optional<std::vector<std::optional<zip_uint64_t>>> MapEntries(const CWorkingSetLayout& layout, zip_t* archive)
{
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    if (count < 1 || count > static_cast<zip_int64_t>(layout.SlotCount()))
        return std::nullopt;
    std::vector<std::optional<zip_uint64_t>> entries(static_cast<std::size_t>(layout.SlotCount()));
    for (zip_uint64_t index = 0; index < static_cast<zip_uint64_t>(count); ++index) {
        const std::optional<qsizetype> slot = SlotOfEntryName(layout, zip_get_name(archive, index, ZIP_FL_ENC_RAW));
        if (!slot || entries[static_cast<std::size_t>(*slot)] || !IsAcceptableEntry(archive, index))
            return std::nullopt;
        entries[static_cast<std::size_t>(*slot)] = index;
    }
    if (!entries[0])
        return std::nullopt;
    return entries;
}

enum class CopyResult { OK, BAD_ARCHIVE, WRITE_FAILED };

// Streams one entry into out. Reading to the end makes libzip check the CRC;
// the byte count is held to the declared size so a lying header cannot grow
// the file past the cap.
CopyResult CopyEntry(zip_t* archive, zip_uint64_t index, QFile& out)
{
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive, index, 0, &stat) != 0)
        return CopyResult::BAD_ARCHIVE;
    const ZipFile entry(zip_fopen_index(archive, index, 0));
    if (!entry)
        return CopyResult::BAD_ARCHIVE;
    std::vector<char> chunk(static_cast<std::size_t>(kCopyChunk));
    zip_uint64_t total = 0;
    for (;;) {
        const zip_int64_t got = zip_fread(entry.get(), chunk.data(), chunk.size());
        if (got < 0)
            return CopyResult::BAD_ARCHIVE;
        if (got == 0)
            break;
        total += static_cast<zip_uint64_t>(got);
        if (total > stat.size)
            return CopyResult::BAD_ARCHIVE;
        if (out.write(chunk.data(), got) != got)
            return CopyResult::WRITE_FAILED;
    }
    if (total != stat.size)
        return CopyResult::BAD_ARCHIVE;
    return out.flush() ? CopyResult::OK : CopyResult::WRITE_FAILED;
}

// An entry unpacked under a hidden name beside its final place; removed again
// unless it is moved there.
struct StagedFile {
    std::unique_ptr<QTemporaryFile> file;
    QString target;
};

// Removes every file of the working set; failures are left to the caller.
QStringList RemoveFiles(const QStringList& paths)
{
    QStringList failed;
    for (const QString& path : paths)
        if (IsPresent(path) && !QFile::remove(path))
            failed.append(path);
    return failed;
}

// Files of a working set moved under hidden names while a new set takes their
// place; they come back should the new set not be placed whole.
class AsideFiles {
public:
    AsideFiles() = default;
    AsideFiles(const AsideFiles&) = delete;
    AsideFiles& operator=(const AsideFiles&) = delete;
    ~AsideFiles() { Restore(); }

    bool MoveAside(const QString& path)
    {
        const QFileInfo target(path);
        // The placeholder reserves a free name; rename() then replaces it.
        QTemporaryFile placeholder(target.dir().filePath(QStringLiteral(".") + target.fileName() + QStringLiteral(".old.XXXXXX")));
        if (!placeholder.open())
            return false;
        const QString asidePath = placeholder.fileName();
        placeholder.close();
        if (std::rename(QFile::encodeName(path).constData(), QFile::encodeName(asidePath).constData()) != 0)
            return false;
        placeholder.setAutoRemove(false);
        m_moved.push_back({asidePath, path});
        return true;
    }

    // Puts every file back where it was.
    void Restore()
    {
        for (auto moved = m_moved.rbegin(); moved != m_moved.rend(); ++moved)
            std::rename(QFile::encodeName(moved->aside).constData(), QFile::encodeName(moved->original).constData());
        m_moved.clear();
    }

    // The new set is in place: the old files go.
    void Drop()
    {
        for (const Moved& moved : m_moved)
            QFile::remove(moved.aside);
        m_moved.clear();
    }

private:
    struct Moved {
        QString aside;
        QString original;
    };
    std::vector<Moved> m_moved;
};

// A file of mainPath's own set, or one of its scratch files.
bool IsFileOfTheSet(const CWorkingSetLayout& layout, const QString& mainPath, const QString& path)
{
    const QStringList files = layout.Files(mainPath) + layout.ScratchFiles(mainPath);
    const QFileInfo candidate(path);
    return std::any_of(files.begin(), files.end(), [&candidate](const QString& file) {
        const QFileInfo member(file);
        if (member.absoluteFilePath() == candidate.absoluteFilePath())
            return true;
        // The same file reached through a link or another spelling of its folder.
        return member.exists() && candidate.exists() && member.canonicalFilePath() == candidate.canonicalFilePath();
    });
}

}  // namespace

void CDBUtils::SetProgramLoader([[maybe_unused]] int loader) {}

bool CDBUtils::CreateSingleFormatFile(const QString& mainPath, const QString& singlePath) const
{
    // Packing over one of the set's own files would destroy what is packed.
    if (!IsUsableMainPath(m_layout, mainPath) || singlePath.isEmpty() || IsFileOfTheSet(m_layout, mainPath, singlePath)) {
        ReportInvalidArguments();
        return false;
    }
    if (!QFileInfo::exists(mainPath)) {
        ReportFileNotFound(mainPath);
        return false;
    }
    const std::optional<std::vector<PackedFile>> files = ReadWorkingSet(m_layout, mainPath);
    if (!files)
        return false;
    const std::optional<QByteArray> archive = BuildArchive(*files);
    // Nothing is renamed over singlePath unless every byte was written.
    QSaveFile out(singlePath);
    if (!archive || !out.open(QIODevice::WriteOnly) || out.write(*archive) != archive->size() || !out.commit()) {
        ReportCannotOpen(singlePath);
        return false;
    }
    return true;
}

bool CDBUtils::CreateProjectFilesFromSingleFileFormat(const QString& singlePath, const QString& mainPath) const
{
    if (!IsUsableMainPath(m_layout, mainPath) || singlePath.isEmpty()) {
        ReportInvalidArguments();
        return false;
    }
    if (!QFileInfo(singlePath).isFile()) {
        ReportFileNotFound(singlePath);
        return false;
    }
    int openError = 0;
    const ZipArchive archive(zip_open(QFile::encodeName(singlePath).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &openError));
    const auto entries = archive ? MapEntries(m_layout, archive.get()) : std::nullopt;
    if (!entries) {
        ReportNotAProject(singlePath);
        return false;
    }

    // Unpack everything under temporary names first: a refusal half way leaves
    // the working folder as it was.
    const QStringList targets = m_layout.Files(mainPath);
    std::vector<StagedFile> staged;
    for (qsizetype slot = 0; slot < targets.size(); ++slot) {
        const std::optional<zip_uint64_t>& entry = (*entries)[static_cast<std::size_t>(slot)];
        if (!entry)
            continue;
        const QFileInfo target(targets[slot]);
        StagedFile file{std::make_unique<QTemporaryFile>(target.dir().filePath(
                            QStringLiteral(".") + target.fileName() + QStringLiteral(".XXXXXX"))),
                        target.filePath()};
        if (!file.file->open()) {
            ReportCannotOpen(file.target);
            return false;
        }
        switch (CopyEntry(archive.get(), *entry, *file.file)) {
        case CopyResult::OK:
            break;
        case CopyResult::BAD_ARCHIVE:
            ReportNotAProject(singlePath);
            return false;
        case CopyResult::WRITE_FAILED:
            ReportCannotOpen(file.target);
            return false;
        }
        file.file->close();
        staged.push_back(std::move(file));
    }

    // The files there before are moved aside, not deleted, until the whole new
    // set is in place, so a refusal half way leaves them as they were.
    AsideFiles aside;
    for (const QString& target : targets) {
        if (IsPresent(target) && !aside.MoveAside(target)) {
            ReportCannotDelete(target);
            return false;
        }
    }
    // rename() replaces whatever sits at the target, a planted link included,
    // without following it.
    QStringList placed;
    for (StagedFile& file : staged) {
        if (std::rename(QFile::encodeName(file.file->fileName()).constData(),
                        QFile::encodeName(file.target).constData()) != 0) {
            ReportCannotOpen(file.target);
            RemoveFiles(placed);
            return false;
        }
        file.file->setAutoRemove(false);
        placed.append(file.target);
    }
    aside.Drop();
    return true;
}

bool CDBUtils::RemoveSingleFileFornmatTempFiles(const QString& mainPath) const
{
    if (!IsUsableMainPath(m_layout, mainPath)) {
        ReportInvalidArguments();
        return false;
    }
    const QStringList files = m_layout.Files(mainPath) + m_layout.ScratchFiles(mainPath);
    const QStringList notRemoved = RemoveFiles(files);
    if (!notRemoved.isEmpty()) {
        ReportCannotDelete(notRemoved.first());
        return false;
    }
    return true;
}
