/*
 * Tests how CDBUtils packs a working set (a main file plus companion files that share its base
 * name) into one zip archive, unpacks such an archive under a new base name, and removes a set's
 * files. Each test builds files under the folder m_test provides, calls one of the three CDBUtils
 * methods, and then compares a snapshot of the folder tree and the texts the test UI showed.
 * Archives for the unpack tests are made directly with libzip and sometimes byte-patched
 * afterwards, so the code under test meets entries it would never write itself. Two parameterised
 * suites run one scenario per case, and a refused case expects an unchanged tree.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zip.h>

#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "platform/dbutils.h"
#include "project/projectfilename.h"
#include "testsupport.h"

namespace {

// The main file's extension, followed by the seven companions that the tests treat as the full
// working set of ProjectWorkingSetLayout. Writing every one of them builds a complete set.
constexpr const char* kWorkingSetExtensions[] = {"klq", "atr", "mtd", "mmd", "mad", "mpo", "ats", "grp"};

// Gives all 256 byte values in ascending order, 0x00 to 0xFF, so a round trip shows that no byte
// is translated, dropped or taken as a terminator.
QByteArray EveryByteValue()
{
    QByteArray bytes;
    for (int value = 0; value < 256; ++value)
        bytes.append(static_cast<char>(value));
    return bytes;
}

// Incompressible, so the archive really holds this many bytes.
QByteArray NoiseBytes(qsizetype size, unsigned seed)
{
    // A fixed seed gives the same bytes on every run, so a failure reproduces. Only the low 8 bits
    // of each 32-bit draw are kept.
    std::mt19937 generator(seed);
    // Skipping the zero fill is harmless because the loop below overwrites every byte.
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& byte : bytes)
        byte = static_cast<char>(generator() & 0xFF);
    return bytes;
}

// Short printable contents verbatim, anything else by length and digest, so
// that a mismatch reads well.
std::string Describe(const QByteArray& bytes)
{
    // Printable means every byte lies in 0x20..0x7E. An empty array counts as printable and reads
    // as file "".
    const bool printable = std::all_of(bytes.begin(), bytes.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
    if (printable && bytes.size() <= 40)
        return "file \"" + bytes.toStdString() + "\"";
    // Only the first 16 hex digits of the SHA-256 digest are kept, which is enough to tell
    // contents apart in a message. For example, EveryByteValue() reads as "file of 256 bytes,
    // sha256 " followed by 16 hex digits.
    return "file of " + std::to_string(bytes.size()) + " bytes, sha256 "
        + QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().left(16).toStdString();
}

using Tree = std::map<std::string, std::string>;

// Every file, folder and link below root, hidden ones included.
Tree SnapshotTree(const QString& root)
{
    Tree tree;
    // Keys are paths relative to root, so two snapshots compare as sorted maps. NoDotAndDotDot
    // keeps . and .. out of the listing, and Hidden picks up dotfiles that the tests would
    // otherwise miss.
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    const QDir base(root);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        const std::string name = base.relativeFilePath(info.filePath()).toStdString();
        // Links are checked first because isDir and reading a file follow a link. Recording the
        // target instead keeps a link from being mistaken for what it points at.
        if (info.isSymLink())
            tree[name] = "link to " + info.symLinkTarget().toStdString();
        else if (info.isDir())
            tree[name] = "folder";
        else
            tree[name] = Describe(ReadWholeFile(info.filePath()));
    }
    return tree;
}

// One entry for libzip to write: its name bytes, its contents and optional attributes. The
// defaults give a deflated, unencrypted entry with no Unix mode set.
struct ZipEntryPlan {
    QByteArray name;
    QByteArray data;
    std::optional<zip_uint32_t> unixMode = std::nullopt;  // st_mode written to the external attributes
    zip_int32_t method = ZIP_CM_DEFLATE;
    zip_uint16_t encryption = ZIP_EM_NONE;
};

// An archive made here with libzip itself, not with the code under test.
QByteArray MakeZip(const QString& scratchPath, const std::vector<ZipEntryPlan>& entries)
{
    // zip_open with ZIP_EXCL fails when the file exists, so an archive left by an earlier call is
    // removed first.
    QFile::remove(scratchPath);
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(scratchPath).constData(), ZIP_CREATE | ZIP_EXCL, &error);
    if (archive == nullptr) {
        ADD_FAILURE() << "libzip cannot create " << scratchPath.toStdString();
        // On any failure the test is marked failed and an empty array is returned. Callers then
        // write that empty array as the single file.
        return {};
    }
    for (const ZipEntryPlan& entry : entries) {
        // With freep set to 0, libzip reads the data from entry.data when the archive is written.
        // The caller's vector keeps that data alive until zip_close below returns.
        zip_source_t* source =
            zip_source_buffer(archive, entry.data.constData(), static_cast<zip_uint64_t>(entry.data.size()), 0);
        const zip_int64_t index = zip_file_add(archive, entry.name.constData(), source, ZIP_FL_ENC_RAW);
        // A negative index means libzip refused the entry. The source then still belongs to this
        // code, so it is freed here and the whole archive is discarded.
        if (index < 0) {
            ADD_FAILURE() << "libzip refuses the entry " << entry.name.toStdString();
            zip_source_free(source);
            zip_discard(archive);
            return {};
        }
        // Compression is chosen per entry after it is added. Flags of 0 ask libzip for the
        // method's default level.
        zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), entry.method, 0);
        // Only entries whose plan asks for a method other than ZIP_EM_NONE are encrypted, all with
        // one fixed password. If encryption fails, that is recorded, but the archive is still
        // written.
        if (entry.encryption != ZIP_EM_NONE
            && zip_file_set_encryption(archive, static_cast<zip_uint64_t>(index), entry.encryption, "secret") != 0)
            ADD_FAILURE() << "libzip cannot encrypt " << entry.name.toStdString();
        // The Unix st_mode goes in the upper 16 bits of the external attributes, with
        // ZIP_OPSYS_UNIX as the host system. For example, S_IFLNK | 0777 becomes 0xA1FF0000.
        if (entry.unixMode)
            zip_file_set_external_attributes(archive, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                             *entry.unixMode << 16);
    }
    // Nothing reaches the disk before zip_close. If it fails, the handle is still open and has to
    // be discarded.
    if (zip_close(archive) != 0) {
        ADD_FAILURE() << "libzip cannot write " << scratchPath.toStdString();
        zip_discard(archive);
        return {};
    }
    // The caller gets the bytes rather than the file, so each case can patch them or write them to
    // another path.
    return ReadWholeFile(scratchPath);
}

// Same-length text substitution in raw archive bytes; names sit there verbatim.
QByteArray Patched(QByteArray bytes, const QByteArray& from, const QByteArray& to)
{
    // Every occurrence is replaced, in the local header and in the central directory alike. This
    // is what turns an added entry into a second entry with an existing name.
    return bytes.replace(from, to);
}

// Writes value least significant byte first over four existing bytes, so at + 3 must lie inside
// the array. For example, 0x7FFFFFFF is written as FF FF FF 7F.
void PutLittleEndian32(QByteArray& bytes, qsizetype at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Sets the uncompressed size of every entry, in its local header (offset 22)
// and in the central directory (offset 24).
QByteArray WithUncompressedSize(QByteArray bytes, std::uint32_t size)
{
    // Each search resumes four bytes past the last signature found, so the same header is never
    // patched twice. PK\x03\x04 marks local headers and PK\x01\x02 marks central directory
    // records.
    for (qsizetype at = bytes.indexOf("PK\x03\x04"); at >= 0; at = bytes.indexOf("PK\x03\x04", at + 4))
        PutLittleEndian32(bytes, at + 22, size);
    for (qsizetype at = bytes.indexOf("PK\x01\x02"); at >= 0; at = bytes.indexOf("PK\x01\x02", at + 4))
        PutLittleEndian32(bytes, at + 24, size);
    return bytes;
}

// Fixture shared by every suite here. m_test supplies the root folder and a UI that records the
// messages shown, and m_dbUtils is built for the project's working-set layout.
class DbUtilsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Creates five sibling folders: work holds sets to pack, out holds single files, unpacked
        // receives unpacks, outside holds files no call may touch, and scratch holds libzip's
        // archive. A failed mkpath ends the test at once.
        for (const char* folder : {"work", "out", "unpacked", "outside", "scratch"})
            ASSERT_TRUE(QDir(m_test.Path(QString())).mkpath(QString::fromLatin1(folder)));
    }

    QString Path(const char* relative) const { return m_test.Path(QString::fromUtf8(relative)); }
    QString Root() const { return m_test.Path(QString()); }
    // Returns the texts of every message box shown so far. Tests call Ui().Clear() between calls
    // that each expect their own messages.
    QStringList Shown() { return m_test.Ui().ShownTexts(); }

    // Writes the given files of the working set whose main file is mainPath;
    // keys are extensions without the dot.
    static void WriteSet(const QString& mainPath, const std::map<QString, QByteArray>& files)
    {
        // completeBaseName drops only the last suffix. For example, work/plant.v2.klq gives
        // plant.v2, and the files become plant.v2.atr and so on.
        const QFileInfo main(mainPath);
        for (const auto& [extension, bytes] : files)
            WriteWholeFile(main.dir().filePath(main.completeBaseName() + QLatin1Char('.') + extension), bytes);
    }

    QByteArray HandMadeZip(const std::vector<ZipEntryPlan>& entries) const
    {
        // Uses the same scratch path that the archive suite passes to make.
        return MakeZip(Path("scratch/made.zip"), entries);
    }

    TestApplication m_test;
    // Built for ProjectWorkingSetLayout. The last test builds its own CDBUtils for a custom
    // layout.
    const CDBUtils m_dbUtils{ProjectWorkingSetLayout()};
};

TEST_F(DbUtilsTest, FullWorkingSetRoundTripsByteForByteUnderAnotherBaseName)
{
    // Each file probes one way bytes can be mangled: leading zero bytes, every byte value, an
    // incompressible body 17 bytes past 3 MiB, an empty file, CR LF mixed with 0xFF, NUL and ESC,
    // a repeated byte, and a single byte.
    const std::map<QString, QByteArray> files = {
        {QStringLiteral("klq"), QByteArray("\x42\x00\x02", 3) + QByteArray(63, '\0')},
        {QStringLiteral("atr"), EveryByteValue()},
        {QStringLiteral("mtd"), NoiseBytes(3 * 1024 * 1024 + 17, 7)},
        {QStringLiteral("mmd"), QByteArray()},
        {QStringLiteral("mad"), QByteArray("line\r\nend\xff\x00\x1b", 13)},
        {QStringLiteral("mpo"), QByteArray(140, '\x7f')},
        {QStringLiteral("ats"), EveryByteValue().repeated(3)},
        {QStringLiteral("grp"), QByteArray("G", 1)},
    };
    // The base name plant.v2 differs from copy, so the unpacked names must come from the target
    // path.
    WriteSet(Path("work/plant.v2.klq"), files);

    ASSERT_TRUE(m_dbUtils.CreateSingleFormatFile(Path("work/plant.v2.klq"), Path("out/plant.vlx")));
    ASSERT_TRUE(m_dbUtils.CreateProjectFilesFromSingleFileFormat(Path("out/plant.vlx"), Path("unpacked/copy.klq")));

    // A successful pack and unpack must show no message at all, not even an informational one.
    EXPECT_TRUE(Shown().isEmpty()) << Shown().join(QLatin1Char('\n')).toStdString();
    Tree expected;
    for (const auto& [extension, bytes] : files) {
        const QString name = QStringLiteral("copy.") + extension;
        expected[name.toStdString()] = Describe(bytes);
        const QByteArray unpacked = ReadWholeFile(Path("unpacked/") + name);
        // Sizes are asserted first, so a length mismatch stops the test before the byte comparison
        // and names the file.
        ASSERT_EQ(unpacked.size(), bytes.size()) << name.toStdString();
        // Comparing with == keeps a 3 MiB mismatch from being printed whole.
        EXPECT_TRUE(unpacked == bytes) << name.toStdString();
    }
    // The tree check adds that nothing besides the eight files appeared, such as a leftover
    // temporary from the unpack.
    EXPECT_EQ(SnapshotTree(Path("unpacked")), expected);
    // Likewise, the pack must leave only the single file in out, with hidden files included in the
    // listing.
    EXPECT_EQ(QDir(Path("out")).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("plant.vlx")});
}

TEST_F(DbUtilsTest, ArchiveHoldsOneEntryPerPresentFileNamedByExtension)
{
    // The tmp and log files beside the set must not be packed.
    WriteSet(Path("work/plant.klq"), {{QStringLiteral("klq"), "main"}, {QStringLiteral("mtd"), "tags"},
                                      {QStringLiteral("grp"), "groups"}, {QStringLiteral("tmp"), "scratch"},
                                      {QStringLiteral("log"), "log"}});
    ASSERT_TRUE(m_dbUtils.CreateSingleFormatFile(Path("work/plant.klq"), Path("out/plant.vlx")));

    int error = 0;
    // ZIP_CHECKCONS makes libzip check the archive's consistency, so the written archive must also
    // be well formed.
    zip_t* archive = zip_open(QFile::encodeName(Path("out/plant.vlx")).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    ASSERT_NE(archive, nullptr);
    QStringList names;
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i)
        names.append(QString::fromUtf8(zip_get_name(archive, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW)));
    zip_discard(archive);
    // Stored names use the fixed base name project, whatever the set is called, and follow the
    // layout's order with main first. Absent companions get no entry.
    EXPECT_EQ(names, (QStringList{QStringLiteral("project.klq"), QStringLiteral("project.mtd"),
                                  QStringLiteral("project.grp")}));
}

TEST_F(DbUtilsTest, UnpackMakesTheWorkingSetEqualToTheArchive)
{
    // The archive holds only klq and mtd, so the old set's other six files must disappear on
    // unpack.
    WriteSet(Path("work/plant.klq"), {{QStringLiteral("klq"), "new main"}, {QStringLiteral("mtd"), "new tags"}});
    ASSERT_TRUE(m_dbUtils.CreateSingleFormatFile(Path("work/plant.klq"), Path("out/plant.vlx")));

    // A previous working set with every companion, its scratch files and strangers.
    std::map<QString, QByteArray> old;
    for (const char* extension : kWorkingSetExtensions)
        old[QString::fromLatin1(extension)] = "old";
    // Scratch extensions and unrelated ones. Unlike the remove call, an unpack leaves scratch
    // files such as .tmp in place.
    for (const char* extension : {"tmp", "tmp1", "$tr", "$ts", "log", "txt"})
        old[QString::fromLatin1(extension)] = "keep";
    WriteSet(Path("unpacked/site.klq"), old);
    // Another base name that shares the companion extension, so it must stay.
    WriteWholeFile(Path("unpacked/site2.mtd"), "keep");

    ASSERT_TRUE(m_dbUtils.CreateProjectFilesFromSingleFileFormat(Path("out/plant.vlx"), Path("unpacked/site.klq")));
    const Tree expected = {
        {"site.klq", R"(file "new main")"}, {"site.mtd", R"(file "new tags")"}, {"site.tmp", R"(file "keep")"},
        {"site.tmp1", R"(file "keep")"},    {"site.$tr", R"(file "keep")"},     {"site.$ts", R"(file "keep")"},
        {"site.log", R"(file "keep")"},     {"site.txt", R"(file "keep")"},     {"site2.mtd", R"(file "keep")"},
    };
    EXPECT_EQ(SnapshotTree(Path("unpacked")), expected);
    EXPECT_TRUE(Shown().isEmpty());
}

TEST_F(DbUtilsTest, UnpackReplacesAPlantedLinkInsteadOfWritingThroughIt)
{
    WriteWholeFile(Path("outside/secret"), "secret");
    // The symbolic link stands exactly where site.mtd will be written and points at a file outside
    // the unpack folder.
    ASSERT_TRUE(QFile::link(Path("outside/secret"), Path("unpacked/site.mtd")));
    WriteWholeFile(Path("out/plant.vlx"),
                   HandMadeZip({{"project.klq", "main"}, {"project.mtd", "tags"}}));

    ASSERT_TRUE(m_dbUtils.CreateProjectFilesFromSingleFileFormat(Path("out/plant.vlx"), Path("unpacked/site.klq")));
    // The link's target keeps its content, and the companion ends up a regular file holding the
    // archive's data.
    EXPECT_EQ(ReadWholeFile(Path("outside/secret")), "secret");
    EXPECT_FALSE(QFileInfo(Path("unpacked/site.mtd")).isSymLink());
    EXPECT_EQ(ReadWholeFile(Path("unpacked/site.mtd")), "tags");
}

// --- Packing failures ------------------------------------------------------

struct PackFailure {
    const char* name;
    // arrange builds the scenario inside work. messageStart is matched as a prefix because the
    // rest of the message holds a path.
    std::function<void(const QString& workFolder)> arrange;
    const char* messageStart;
};

// Lets gtest print a case by its name rather than dump the struct's bytes.
void PrintTo(const PackFailure& failure, std::ostream* out) { *out << failure.name; }

class DbUtilsPackFailureTest : public DbUtilsTest, public ::testing::WithParamInterface<PackFailure> {};

TEST_P(DbUtilsPackFailureTest, LeavesTheExistingSingleFileAndFolderUntouched)
{
    GetParam().arrange(Path("work"));
    // Written after arrange, so the test also shows that a failed pack never replaces or truncates
    // an existing single file.
    WriteWholeFile(Path("out/plant.vlx"), "the previous single file");
    // The snapshot covers the whole root, so any stray file, such as a half-written temporary
    // anywhere, fails the comparison.
    const Tree before = SnapshotTree(Root());

    EXPECT_FALSE(m_dbUtils.CreateSingleFormatFile(Path("work/plant.klq"), Path("out/plant.vlx")));

    EXPECT_EQ(SnapshotTree(Root()), before);
    ASSERT_EQ(Shown().size(), 1);
    EXPECT_TRUE(Shown().front().startsWith(QString::fromUtf8(GetParam().messageStart))) << Shown().front().toStdString();
    // The single message must carry the error icon, not merely the error text.
    EXPECT_EQ(m_test.Ui().Shown().front().type & MessageBoxType::IconMask, MessageBoxType::IconError);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DbUtilsPackFailureTest,
    ::testing::Values(
        PackFailure{"MainFileMissing",
                    [](const QString& work) { WriteWholeFile(work + QStringLiteral("/plant.mtd"), "tags"); },
                    "Error M18: File "},
        PackFailure{"CompanionIsAFolder",
                    [](const QString& work) {
                        WriteWholeFile(work + QStringLiteral("/plant.klq"), "main");
                        // A folder carrying a companion's name cannot be read as a file, so the
                        // pack stops with M19.
                        QDir(work).mkdir(QStringLiteral("plant.mad"));
                    },
                    "Error M19: Unable to open "},
        PackFailure{"CompanionOverTheEntryCap",
                    [](const QString& work) {
                        WriteWholeFile(work + QStringLiteral("/plant.klq"), "main");
                        // One byte over CDBUtils::kMaxEntrySize. The pack refuses it with the same
                        // message that a bad archive gets.
                        WriteWholeFile(work + QStringLiteral("/plant.mtd"), QByteArray(CDBUtils::kMaxEntrySize + 1, 'x'));
                    },
                    "Error M29: Not a valid project file"}),
    [](const ::testing::TestParamInfo<PackFailure>& info) { return std::string(info.param.name); });

TEST_F(DbUtilsTest, PackIntoAMissingFolderFailsWithAMessage)
{
    WriteSet(Path("work/plant.klq"), {{QStringLiteral("klq"), "main"}});
    const Tree before = SnapshotTree(Root());
    // The missing target folder is not created. The only message is M19 with the full target path.
    EXPECT_FALSE(m_dbUtils.CreateSingleFormatFile(Path("work/plant.klq"), Path("nowhere/plant.vlx")));
    EXPECT_EQ(SnapshotTree(Root()), before);
    EXPECT_EQ(Shown(), QStringList{QStringLiteral("Error M19: Unable to open %1 file.").arg(Path("nowhere/plant.vlx"))});
}

// --- Refused archives ------------------------------------------------------

struct ArchiveCase {
    // accepted set to true means the archive must unpack; false means it must be refused with
    // nothing changed.
    const char* name;
    // Bytes of the single file, made with the scratch path given.
    std::function<QByteArray(const QString& scratch)> make;
    bool accepted;
};

const QByteArray kGoodMain = "main";
// The trailing NUL and 0xFF make accepted cases also prove that binary data survives. The length
// of 6 is given because the literal contains a NUL.
const QByteArray kGoodTags("tags\0\xff", 6);

// Called with no arguments, this gives the control archive. mode stays unset unless a case needs
// Unix attributes.
std::vector<ZipEntryPlan> GoodEntries(zip_int32_t method = ZIP_CM_DEFLATE, std::optional<zip_uint32_t> mode = {})
{
    return {{"project.klq", kGoodMain, mode, method}, {"project.mtd", kGoodTags, mode, method}};
}

std::vector<ZipEntryPlan> GoodEntriesPlus(ZipEntryPlan extra)
{
    std::vector<ZipEntryPlan> entries = GoodEntries();
    entries.push_back(std::move(extra));
    return entries;
}

// Keeps a plain main entry and changes only the second entry's name or mode, so each case differs
// from a good archive by one thing.
std::vector<ZipEntryPlan> WithMtdAs(QByteArray name, std::optional<zip_uint32_t> mode = std::nullopt)
{
    return {{"project.klq", "main"}, {std::move(name), "tags", mode}};
}

const ArchiveCase kArchiveCases[] = {
    // The control: everything about the hostile cases but their one fault.
    {"HandMadeGoodArchive", [](const QString& s) { return MakeZip(s, GoodEntries()); }, true},
    {"StoredRegularFiles", [](const QString& s) { return MakeZip(s, GoodEntries(ZIP_CM_STORE, S_IFREG | 0600)); }, true},
    {"PlainText", [](const QString&) { return QByteArray("this is not an archive\n"); }, false},
    {"RandomGarbage", [](const QString&) { return NoiseBytes(4096, 11); }, false},
    {"EmptyFile", [](const QString&) { return QByteArray(); }, false},
    {"EmptyArchive", [](const QString&) { return QByteArray("PK\x05\x06") + QByteArray(18, '\0'); }, false},
    {"TruncatedByOneByte", [](const QString& s) { return MakeZip(s, GoodEntries()).chopped(1); }, false},
    {"TruncatedToHalf",
     [](const QString& s) {
         // Half of the bytes keeps the start of the local headers but loses the central directory
         // at the end.
         const QByteArray good = MakeZip(s, GoodEntries());
         return good.left(good.size() / 2);
     },
     false},
    {"TruncatedToTheFirstHeader", [](const QString& s) { return MakeZip(s, GoodEntries()).left(30); }, false},
    {"CrcMismatch",
     [](const QString& s) {
         // The entry is stored rather than deflated, so TAGDATA appears verbatim. Changing one
         // letter keeps every size but breaks the CRC.
         return Patched(MakeZip(s, {{"project.klq", "main"}, {"project.mtd", "TAGDATA", std::nullopt, ZIP_CM_STORE}}),
                        "TAGDATA", "TAGDATB");
     },
     false},
    {"AbsolutePathEntry", [](const QString& s) { return MakeZip(s, GoodEntriesPlus({"/tmp/project.grp", "x"})); }, false},
    {"AbsoluteMainEntry", [](const QString& s) { return MakeZip(s, {{"/project.klq", "main"}}); }, false},
    {"ParentFolderEntry", [](const QString& s) { return MakeZip(s, WithMtdAs("../project.mtd")); }, false},
    {"SubfolderEntry", [](const QString& s) { return MakeZip(s, WithMtdAs("sub/project.mtd")); }, false},
    {"BackslashEntry", [](const QString& s) { return MakeZip(s, WithMtdAs("sub\\project.mtd")); }, false},
    {"FolderEntry", [](const QString& s) { return MakeZip(s, WithMtdAs("project.mtd/")); }, false},
    {"UnknownExtension", [](const QString& s) { return MakeZip(s, GoodEntriesPlus({"project.exe", "x"})); }, false},
    {"ScratchFileEntry", [](const QString& s) { return MakeZip(s, GoodEntriesPlus({"project.tmp", "x"})); }, false},
    {"OtherBaseName", [](const QString& s) { return MakeZip(s, WithMtdAs("plant.mtd")); }, false},
    {"UpperCaseName", [](const QString& s) { return MakeZip(s, WithMtdAs("PROJECT.MTD")); }, false},
    {"Bzip2Entry",
     [](const QString& s) { return MakeZip(s, {{"project.klq", "main"}, {"project.mtd", "tags", {}, ZIP_CM_BZIP2}}); },
     false},
    {"EncryptedEntry",
     [](const QString& s) {
         // The entry stays deflated and differs from the control only by its AES-128 encryption.
         return MakeZip(s, {{"project.klq", "main"}, {"project.mtd", "tags", {}, ZIP_CM_DEFLATE, ZIP_EM_AES_128}});
     },
     false},
    {"SymlinkEntry", [](const QString& s) { return MakeZip(s, WithMtdAs("project.mtd", S_IFLNK | 0777)); }, false},
    {"FolderAttributes", [](const QString& s) { return MakeZip(s, WithMtdAs("project.mtd", S_IFDIR | 0755)); }, false},
    {"DuplicateCompanion",
     [](const QString& s) {
         // libzip will not add two entries with the same name, so a name of equal length is added
         // and then patched into a second project.mtd.
         return Patched(MakeZip(s, GoodEntriesPlus({"project.mtX", "other tags"})), "project.mtX", "project.mtd");
     },
     false},
    {"DuplicateMain",
     [](const QString& s) {
         // Same technique as above, which gives two project.klq entries.
         return Patched(MakeZip(s, GoodEntriesPlus({"project.klX", "other"})), "project.klX", "project.klq");
     },
     false},
    {"NoMainFile", [](const QString& s) { return MakeZip(s, {{"project.mtd", "tags"}}); }, false},
    {"EntryOverTheCap",
     [](const QString& s) {
         // Zeros compress well, so the archive stays small while the entry expands past the cap.
         // The refusal must therefore depend on the uncompressed size.
         return MakeZip(s, {{"project.klq", "main"}, {"project.mtd", QByteArray(CDBUtils::kMaxEntrySize + 1, '\0')}});
     },
     false},
    {"DeclaredSizeOverTheCap",
     [](const QString& s) {
         // Stored and patched so that both headers claim 0x7FFFFFFF bytes while the entry holds
         // four. The declared size alone must lead to refusal.
         return WithUncompressedSize(MakeZip(s, {{"project.klq", "main", std::nullopt, ZIP_CM_STORE}}), 0x7FFFFFFF);
     },
     false},
    {"DeclaredSizeBelowTheData",
     [](const QString& s) { return WithUncompressedSize(MakeZip(s, {{"project.klq", QByteArray(5000, 'm')}}), 10); },
     false},
};

void PrintTo(const ArchiveCase& archiveCase, std::ostream* out) { *out << archiveCase.name; }

class DbUtilsArchiveTest : public DbUtilsTest, public ::testing::WithParamInterface<ArchiveCase> {};

TEST_P(DbUtilsArchiveTest, IsUnpackedWholeOrRefusedWithoutTouchingAnything)
{
    // The scratch archive is deleted at once, so the before snapshot holds only the single file.
    const QByteArray archive = GetParam().make(Path("scratch/made.zip"));
    QFile::remove(Path("scratch/made.zip"));
    WriteWholeFile(Path("out/plant.vlx"), archive);
    // An older working set sits where the archive is unpacked.
    WriteSet(Path("unpacked/site.klq"), {{QStringLiteral("klq"), "old main"},
                                         {QStringLiteral("mtd"), "old tags"},
                                         {QStringLiteral("grp"), "old groups"},
                                         {QStringLiteral("txt"), "unrelated"}});
    // A file outside the unpack folder, which no case may alter.
    WriteWholeFile(Path("outside/secret"), "secret");
    const Tree before = SnapshotTree(Root());

    const bool unpacked =
        m_dbUtils.CreateProjectFilesFromSingleFileFormat(Path("out/plant.vlx"), Path("unpacked/site.klq"));

    // An accepted archive replaces klq and mtd, removes the grp companion that the archive lacks,
    // and leaves txt and everything else as before.
    if (GetParam().accepted) {
        ASSERT_TRUE(unpacked) << Shown().join(QLatin1Char('\n')).toStdString();
        Tree expected = before;
        expected["unpacked/site.klq"] = Describe(kGoodMain);
        expected["unpacked/site.mtd"] = Describe(kGoodTags);
        expected.erase("unpacked/site.grp");
        EXPECT_EQ(SnapshotTree(Root()), expected);
        EXPECT_TRUE(Shown().isEmpty());
    } else {
        // A refusal must leave every file, the old set included, exactly as before, and name the
        // single file in one M29 message.
        EXPECT_FALSE(unpacked);
        EXPECT_EQ(SnapshotTree(Root()), before);
        EXPECT_EQ(Shown(), QStringList{QStringLiteral("Error M29: Not a valid project file (\"%1\").")
                                           .arg(Path("out/plant.vlx"))});
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, DbUtilsArchiveTest, ::testing::ValuesIn(kArchiveCases),
                         [](const ::testing::TestParamInfo<ArchiveCase>& info) { return std::string(info.param.name); });

TEST_F(DbUtilsTest, UnpackOfAMissingFileOrIntoAMissingFolderFails)
{
    const Tree before = SnapshotTree(Root());
    // A missing single file is reported as M18, and nothing is written.
    EXPECT_FALSE(m_dbUtils.CreateProjectFilesFromSingleFileFormat(Path("out/absent.vlx"), Path("unpacked/site.klq")));
    EXPECT_EQ(Shown(), QStringList{QStringLiteral("Error M18: File %1 not found.").arg(Path("out/absent.vlx"))});

    // Clears the recorded messages so the second call's messages are checked alone.
    m_test.Ui().Clear();
    WriteWholeFile(Path("out/plant.vlx"), HandMadeZip(GoodEntries()));
    const Tree withArchive = SnapshotTree(Root());
    // A good archive aimed at a folder that does not exist gives M19, and the folder is not
    // created.
    EXPECT_FALSE(m_dbUtils.CreateProjectFilesFromSingleFileFormat(Path("out/plant.vlx"), Path("nowhere/site.klq")));
    EXPECT_EQ(SnapshotTree(Root()), withArchive);
    ASSERT_EQ(Shown().size(), 1);
    EXPECT_TRUE(Shown().front().startsWith(QStringLiteral("Error M19: Unable to open "))) << Shown().front().toStdString();
}

// --- Removing a working set ------------------------------------------------

TEST_F(DbUtilsTest, RemoveDeletesExactlyTheWorkingSetAndScratchFiles)
{
    std::map<QString, QByteArray> files;
    for (const char* extension : kWorkingSetExtensions)
        files[QString::fromLatin1(extension)] = "x";
    for (const char* extension : {"tmp", "tmp1", "$tr", "$ts", "log"})
        files[QString::fromLatin1(extension)] = "x";
    // mad is dropped from the map so that its place can hold a link instead.
    files.erase(QStringLiteral("mad"));
    WriteSet(Path("work/plant.klq"), files);
    // A dangling link is a file of the set too.
    ASSERT_TRUE(QFile::link(Path("outside/gone"), Path("work/plant.mad")));
    Tree strangers;
    // Each stranger shares the base name, an extension or a prefix with the set without matching
    // any file of it exactly, including in case and in a longer scratch extension.
    for (const char* name : {"plant.vlx", "plant.txt", "plant2.klq", "other.mtd", "plant.klq.bak", "Plant.MTD", "plant.tmp2"}) {
        WriteWholeFile(Path("work/") + QString::fromLatin1(name), "s");
        strangers[name] = Describe("s");
    }

    EXPECT_TRUE(m_dbUtils.RemoveSingleFileFornmatTempFiles(Path("work/plant.klq")));
    EXPECT_EQ(SnapshotTree(Path("work")), strangers);
    EXPECT_TRUE(Shown().isEmpty());

    // Nothing left to remove is no failure.
    EXPECT_TRUE(m_dbUtils.RemoveSingleFileFornmatTempFiles(Path("work/plant.klq")));
    // The second call finds nothing to remove, still returns true and shows no message.
    EXPECT_TRUE(Shown().isEmpty());
}

// A folder where a companion belongs cannot be replaced by a file: the unpack
// is refused and every file that was there stays as it was.
TEST_F(DbUtilsTest, AFolderInPlaceOfACompanionIsReportedAndTheOldSetStays)
{
    WriteSet(Path("unpacked/site.klq"), {{QStringLiteral("klq"), "old"}, {QStringLiteral("mad"), "old messages"},
                                         {QStringLiteral("tmp"), "keep"}});
    // site.grp is a folder with content, standing where a companion file belongs.
    ASSERT_TRUE(QDir(Path("unpacked")).mkpath(QStringLiteral("site.grp/inner")));
    WriteWholeFile(Path("out/plant.vlx"), HandMadeZip(GoodEntries()));
    const Tree before = SnapshotTree(Path("unpacked"));

    // The archive has no grp entry, yet the unpack still has to clear site.grp, and it fails on
    // the folder with M20.
    EXPECT_FALSE(m_dbUtils.CreateProjectFilesFromSingleFileFormat(Path("out/plant.vlx"), Path("unpacked/site.klq")));
    EXPECT_EQ(Shown(), QStringList{QStringLiteral("Error M20: Unable to delete %1 file.").arg(Path("unpacked/site.grp"))});
    // The old klq, mad and tmp are unchanged, so the failed unpack lost nothing of the old set.
    EXPECT_EQ(SnapshotTree(Path("unpacked")), before);

    m_test.Ui().Clear();
    WriteSet(Path("unpacked/site.klq"), {{QStringLiteral("klq"), "main"}, {QStringLiteral("mad"), "messages"}});
    // The remove call deletes what it can, the .tmp included, and still returns false with M20
    // naming the folder.
    EXPECT_FALSE(m_dbUtils.RemoveSingleFileFornmatTempFiles(Path("unpacked/site.klq")));
    EXPECT_EQ(Shown(), QStringList{QStringLiteral("Error M20: Unable to delete %1 file.").arg(Path("unpacked/site.grp"))});
    const Tree onlyTheFolder = {{"site.grp", "folder"}, {"site.grp/inner", "folder"}};
    EXPECT_EQ(SnapshotTree(Path("unpacked")), onlyTheFolder);
}

// Packing into one of the set's own files would overwrite what is being packed.
TEST_F(DbUtilsTest, PackRefusesATargetThatIsOneOfTheSetsOwnFiles)
{
    WriteSet(Path("work/plant.klq"), {{QStringLiteral("klq"), "main"}, {QStringLiteral("mtd"), "tags"},
                                      {QStringLiteral("mad"), "messages"}, {QStringLiteral("tmp"), "scratch"}});
    // A link in out that points at plant.mtd must be refused just like naming plant.mtd directly.
    ASSERT_TRUE(QFile::link(Path("work/plant.mtd"), Path("out/link.vlx")));
    const Tree before = SnapshotTree(Root());
    // The targets include a companion that does not exist (ats), a scratch file, and a path with
    // .. that resolves into the set.
    const char* targets[] = {"work/plant.klq", "work/plant.mtd", "work/plant.mad", "work/plant.ats",
                             "work/plant.tmp", "work/../work/plant.mtd", "out/link.vlx"};
    for (const char* target : targets) {
        SCOPED_TRACE(target);
        m_test.Ui().Clear();
        EXPECT_FALSE(m_dbUtils.CreateSingleFormatFile(Path("work/plant.klq"), Path(target)));
        // Refused arguments show a fixed text with no path.
        EXPECT_EQ(Shown(), QStringList{QStringLiteral("Invalid arguments!")});
        EXPECT_EQ(SnapshotTree(Root()), before);
    }
}

// A main path that is empty, names a folder, or has a companion's extension
// would make the set's files collide or land somewhere unintended.
TEST_F(DbUtilsTest, UnusableMainPathsAreRefusedByEveryCall)
{
    WriteSet(Path("work/plant.klq"), {{QStringLiteral("klq"), "main"}, {QStringLiteral("mtd"), "tags"}});
    WriteWholeFile(Path("out/plant.vlx"), HandMadeZip(GoodEntries()));
    const Tree before = SnapshotTree(Root());
    // An empty path, a folder path ending in a slash, a companion's path and a scratch file's
    // path.
    const QString unusable[] = {QString(), Path("work/"), Path("work/plant.mtd"), Path("work/plant.tmp1")};
    for (const QString& mainPath : unusable) {
        m_test.Ui().Clear();
        EXPECT_FALSE(m_dbUtils.CreateSingleFormatFile(mainPath, Path("out/plant.vlx"))) << mainPath.toStdString();
        EXPECT_FALSE(m_dbUtils.CreateProjectFilesFromSingleFileFormat(Path("out/plant.vlx"), mainPath));
        EXPECT_FALSE(m_dbUtils.RemoveSingleFileFornmatTempFiles(mainPath));
        // Each of the three calls must refuse on its own, which gives three identical messages.
        EXPECT_EQ(Shown(), QStringList(3, QStringLiteral("Invalid arguments!"))) << mainPath.toStdString();
        EXPECT_EQ(SnapshotTree(Root()), before) << mainPath.toStdString();
    }
}

// The packing knows no project: any layout's files round-trip, and only they
// are packed or removed.
TEST_F(DbUtilsTest, AnyLayoutIsPackedUnpackedAndRemovedByItsOwnExtensions)
{
    // The extensions carry a leading dot here, while WriteSet keys have none. The third list names
    // files that are removed but never packed.
    const CDBUtils dbUtils(CWorkingSetLayout{QStringLiteral(".main"), {QStringLiteral(".one"), QStringLiteral(".two")},
                                             {QStringLiteral(".scr")}});
    WriteSet(Path("work/set.main"), {{QStringLiteral("main"), "M"}, {QStringLiteral("two"), "2"},
                                     {QStringLiteral("scr"), "S"}, {QStringLiteral("klq"), "stranger"}});
    ASSERT_TRUE(dbUtils.CreateSingleFormatFile(Path("work/set.main"), Path("out/set.pack")));
    ASSERT_TRUE(dbUtils.CreateProjectFilesFromSingleFileFormat(Path("out/set.pack"), Path("unpacked/copy.main")));
    // The missing .one companion is skipped, and neither the .scr file nor the stranger is packed.
    EXPECT_EQ(SnapshotTree(Path("unpacked")), (Tree{{"copy.main", Describe("M")}, {"copy.two", Describe("2")}}));

    ASSERT_TRUE(dbUtils.RemoveSingleFileFornmatTempFiles(Path("work/set.main")));
    // klq belongs to the project layout, not to this one, so it stays.
    EXPECT_EQ(SnapshotTree(Path("work")), (Tree{{"set.klq", Describe("stranger")}}));
    EXPECT_TRUE(Shown().isEmpty());
}

}  // namespace
