// The Logix tag export as the PLC software writes it, written out here by hand.
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "qstringprinter.h"
#include "app/scripteduserinteraction.h"
#include "base/showmessage.h"
#include "fakeaddressvalidator.h"
#include "tags/controllogixtagimport.h"
#include "tags/tagdatabase.h"

namespace {

// Remarks and a version line before the header, the header again for the
// program's tags, a rung comment block under a header of its own, quoted
// descriptions with commas, doubled quotes and '$' escapes, module-defined and
// user-defined types, aliases, CR LF line ends.
const char kExport[] =
    "remark,\"CSV-Import-Export\"\r\n"
    "remark,\"Date = Sun Dec 13 10:15:02 2026\"\r\n"
    "remark,\"Version = RSLogix 5000 v20.01\"\r\n"
    "remark,\"Owner = Plant, Line 1\"\r\n"
    "0.3\r\n"
    "TYPE,SCOPE,NAME,DESCRIPTION,DATATYPE,SPECIFIER,ATTRIBUTES\r\n"
    "TAG,,Fill_Timer,\"Fill timer, tank \"\"A\"\" $N(main)\",TIMER,,\"(Constant := false, ExternalAccess := Read/Write)\"\r\n"
    "TAG,,Grid,\"\",\"DINT[2,3]\",\"\",\"(RADIX := Decimal)\"\r\n"
    "TAG,,Batch_Name,\"Cost in $$, per batch\",STRING,,\r\n"
    "TAG,,Level,,REAL,,\r\n"
    "TAG,,Local:1:I,,\"AB:1756_IF8:I:0\",,\r\n"
    "TAG,,Recipe,\"a recipe, user-defined\",Recipe_UDT,,\r\n"
    "ALIAS,,Fill_Done,\"alias of, a member\",,\"Fill_Timer.DN\",\r\n"
    "ALIAS,,Pump_Run,,,\"Local:1:I.Data.0\",\r\n"
    "COMMENT,,Grid,\"first cell\",DINT,\"Grid[0,0]\",\r\n"
    "TYPE,SCOPE,NAME,DESCRIPTION,DATATYPE,SPECIFIER,ATTRIBUTES\r\n"
    "ALIAS,MainProgram,Local_Count,,,Count,\r\n"
    "TAG,MainProgram,Count,\"parts, counted\",INT,,\r\n"
    "TAG,MainProgram,Parts,,COUNTER,,\r\n"
    "TYPE,SCOPE,ROUTINE,COMMENT,OWNING_ELEMENT,LOCATION\r\n"
    "RCOMMENT,MainProgram,MainRoutine,\"Rung, with \"\"TAG\"\" text\",,0\r\n"
    "TAG,MainProgram,Ghost,\"not a tag\",DINT,1\r\n";

// One tag the sample export should yield, in database order: the upper-cased database name, the
// driver address as PLC id, '>' and the tag path in its original case, the data type, and the
// string length, which is 40 for the STRING tag and 0 for every other type.
struct Expected {
    const char* name;
    const char* address;
    TAG_DATA_TYPE dataType;
    int characters;
};

// Traced from the sample: the TIMER gives five members, DINT[2,3] gives 2 x 3 = 6 cells with the
// last index varying fastest, and the COUNTER gives seven members. Program-scoped tags get
// "PROGRAM:<program>." in the name and "program:<program>." in the address. The module-defined and
// user-defined types, the COMMENT and RCOMMENT rows, the alias of a module tag and the row under
// the rung header give nothing. That makes 5 + 6 + 1 + 1 + 1 + 7 + 2 = 23 tags.
const Expected kExpectedTags[] = {
    {"FILL_TIMER.PRE", "1>Fill_Timer.PRE", SIGNED_INT_32, 0},
    {"FILL_TIMER.ACC", "1>Fill_Timer.ACC", SIGNED_INT_32, 0},
    {"FILL_TIMER.EN", "1>Fill_Timer.EN", DISCRETE, 0},
    {"FILL_TIMER.DN", "1>Fill_Timer.DN", DISCRETE, 0},
    {"FILL_TIMER.TT", "1>Fill_Timer.TT", DISCRETE, 0},
    {"GRID[0,0]", "1>Grid[0,0]", SIGNED_INT_32, 0},
    {"GRID[0,1]", "1>Grid[0,1]", SIGNED_INT_32, 0},
    {"GRID[0,2]", "1>Grid[0,2]", SIGNED_INT_32, 0},
    {"GRID[1,0]", "1>Grid[1,0]", SIGNED_INT_32, 0},
    {"GRID[1,1]", "1>Grid[1,1]", SIGNED_INT_32, 0},
    {"GRID[1,2]", "1>Grid[1,2]", SIGNED_INT_32, 0},
    {"BATCH_NAME", "1>Batch_Name", ASCII_STRING, 40},
    {"LEVEL", "1>Level", FLOATING_PT_32, 0},
    {"PROGRAM:MAINPROGRAM.COUNT", "1>program:MainProgram.Count", SIGNED_INT_16, 0},
    {"PROGRAM:MAINPROGRAM.PARTS.PRE", "1>program:MainProgram.Parts.PRE", SIGNED_INT_32, 0},
    {"PROGRAM:MAINPROGRAM.PARTS.ACC", "1>program:MainProgram.Parts.ACC", SIGNED_INT_32, 0},
    {"PROGRAM:MAINPROGRAM.PARTS.CU", "1>program:MainProgram.Parts.CU", DISCRETE, 0},
    {"PROGRAM:MAINPROGRAM.PARTS.CD", "1>program:MainProgram.Parts.CD", DISCRETE, 0},
    {"PROGRAM:MAINPROGRAM.PARTS.DN", "1>program:MainProgram.Parts.DN", DISCRETE, 0},
    {"PROGRAM:MAINPROGRAM.PARTS.OV", "1>program:MainProgram.Parts.OV", DISCRETE, 0},
    {"PROGRAM:MAINPROGRAM.PARTS.UN", "1>program:MainProgram.Parts.UN", DISCRETE, 0},
    // Aliases come after the plain entries, in the file's order.
    {"FILL_DONE", "1>Fill_Done", DISCRETE, 0},
    {"PROGRAM:MAINPROGRAM.LOCAL_COUNT", "1>program:MainProgram.Local_Count", SIGNED_INT_16, 0},
};

// Builds UTF-16 little-endian bytes by hand, low byte first for each code unit, optionally led by
// the FF FE byte order mark, so the import is fed the bytes a Unicode export would contain.
QByteArray Utf16Le(const QString& text, bool mark)
{
    QByteArray bytes = mark ? QByteArray("\xFF\xFE", 2) : QByteArray();
    for (const QChar c : text)
        bytes.append(char(c.unicode() & 0xff)).append(char(c.unicode() >> 8));
    return bytes;
}

// Installs the scripted user interaction as the current one for each test, so that messages are
// recorded in m_ui rather than shown, and clears it on teardown so no later test sees a pointer to
// a destroyed fixture.
class ControlLogixImportTest : public ::testing::Test {
protected:
    ControlLogixImportTest() { SetCurrentUserInteraction(&m_ui); }
    ~ControlLogixImportTest() override { SetCurrentUserInteraction(nullptr); }

    // Runs one import with a fresh importer over the fixture's database and validator; the default
    // PLC id of 1 is what puts the "1>" prefix on every expected address.
    ControlLogixImportResult Import(const QByteArray& bytes, int plcId = 1)
    {
        return CControlLogixTagImport(m_database, m_validator, nullptr).Import(bytes, plcId);
    }

    // Checks that the database holds exactly the sample tags in their listed order, each a PLC tag
    // with no uses and with indices counting up by one from firstIndex; the size assertion returns
    // before the loop, so a short database is never indexed past its end.
    void ExpectSampleTags(std::uint32_t firstIndex)
    {
        ASSERT_EQ(m_database.Size(), int(std::size(kExpectedTags)));
        for (std::size_t i = 0; i < std::size(kExpectedTags); ++i) {
            const CTagList& tag = m_database.Tags()[i];
            const Expected& expected = kExpectedTags[i];
            // Names the tag in the message of any expectation below that fails.
            SCOPED_TRACE(expected.name);
            EXPECT_EQ(tag.name, QLatin1String(expected.name));
            EXPECT_EQ(tag.address, QLatin1String(expected.address));
            EXPECT_EQ(tag.dataType, expected.dataType);
            EXPECT_EQ(tag.numberOfCharacters, expected.characters);
            EXPECT_EQ(tag.tagType, TAG_TYPE_PLC);
            EXPECT_EQ(tag.index, firstIndex + i);
            EXPECT_EQ(tag.useCount, 0u);
        }
    }

    CScriptedUserInteraction m_ui;
    CTagDatabase m_database;
    CFakeAddressValidator m_validator;
};

TEST_F(ControlLogixImportTest, ReadsTheExportAsThePlcSoftwareWritesIt)
{
    const QString text = QString::fromUtf8(kExport);
    const struct {
        const char* what;
        QByteArray bytes;
    } encodings[] = {
        {"UTF-8", text.toUtf8()},
        {"UTF-8 with its mark", "\xEF\xBB\xBF" + text.toUtf8()},
        {"UTF-16 Unicode export", Utf16Le(text, true)},
        {"UTF-16 without a mark", Utf16Le(text, false)},
        {"LF line ends", text.toUtf8().replace("\r\n", "\n")},
    };
    // The same text in each encoding must yield the same tags. Clearing the database before each
    // pass restarts the indices at 1 and keeps the previous pass's tags from being reported as
    // duplicate names.
    for (const auto& encoding : encodings) {
        SCOPED_TRACE(encoding.what);
        m_database.Clear();
        const ControlLogixImportResult result = Import(encoding.bytes);
        EXPECT_TRUE(result.headerFound);
        EXPECT_EQ(result.imported, int(std::size(kExpectedTags)));
        EXPECT_EQ(result.report, QString());
        ExpectSampleTags(1);
    }
    // Import itself showed no message to the user for any of the encodings.
    EXPECT_TRUE(m_ui.ShownTexts().isEmpty());
}

TEST_F(ControlLogixImportTest, TabSeparatedUnicodeExportReadsAlike)
{
    QString text = QString::fromUtf8(kExport);
    // Tabs between fields; the commas inside quoted descriptions stay.
    QString tabbed;
    bool quoted = false;
    // Every quote flips the inside-quotes state, and a doubled quote flips it twice and so leaves
    // it unchanged; only commas outside quotes become tabs, and the descriptions keep theirs.
    for (const QChar c : text) {
        if (c == u'"')
            quoted = !quoted;
        tabbed += (c == u',' && !quoted) ? QChar(u'\t') : c;
    }
    // The reader has to take the tab as the separator of this file; otherwise the tabbed rows
    // would not give the same 23 tags.
    EXPECT_EQ(Import(Utf16Le(tabbed, true)).imported, int(std::size(kExpectedTags)));
    ExpectSampleTags(1);
}

TEST_F(ControlLogixImportTest, ACommaInsideAQuotedDescriptionDoesNotShiftTheColumns)
{
    // Split at every comma, this line's data type would be " tank ""A"" $N(main)""
    // and the timer would be lost.
    const QByteArray file = "TYPE,SCOPE,NAME,DESCRIPTION,DATATYPE,SPECIFIER\r\n"
                            "TAG,,T1,\"Fill, main\",TIMER,\r\n";
    // The parsed entry keeps the row type, name, data type and specifier, and drops the
    // description, so the expected value has four fields.
    const ControlLogixCsvContents contents = ReadControlLogixCsv(file);
    ASSERT_EQ(contents.entries.size(), 1u);
    EXPECT_EQ(contents.entries[0], (CControlLogixCSVFileEntry{"TAG", "T1", "TIMER", ""}));
    // One TIMER forms its five member tags.
    EXPECT_EQ(Import(file).imported, 5);
}

TEST_F(ControlLogixImportTest, FormsTheTagsTheRulesDescribe)
{
    using E = CControlLogixCSVFileEntry;
    // Lists the names FormControlLogixTags gives for the entries, with a cap of 1000 formed tags,
    // which none of these cases reaches.
    const auto names = [](const std::vector<E>& entries) {
        QStringList list;
        for (const ControlLogixFormedTag& tag : FormControlLogixTags(entries, 1000))
            list.append(tag.name);
        return list;
    };
    EXPECT_EQ(names({{"TAG", "T1", "TIMER", ""}}),
              QStringList({"T1.PRE", "T1.ACC", "T1.EN", "T1.DN", "T1.TT"}));
    // The row type and data type are matched without regard to case, while the tag name keeps the
    // case it was written in.
    EXPECT_EQ(names({{"tag", "A", "dint[2,3]", ""}}),
              QStringList({"A[0,0]", "A[0,1]", "A[0,2]", "A[1,0]", "A[1,1]", "A[1,2]"}));
    // 2 x 1 x 2 = 4 cells; a dimension of size 1 contributes only index 0.
    EXPECT_EQ(names({{"TAG", "B", "BOOL[2,1,2]", ""}}),
              QStringList({"B[0,0,0]", "B[0,0,1]", "B[1,0,0]", "B[1,0,1]"}));
    // Two COUNTER elements with seven members each give 14 tags.
    EXPECT_EQ(names({{"TAG", "C", "COUNTER[2]", ""}}).size(), 14);
    // No more than three dimensions, positive sizes, supported element types.
    EXPECT_TRUE(names({{"TAG", "D", "DINT[2,2,2,2]", ""}, {"TAG", "E", "DINT[0]", ""}, {"TAG", "F", "DINT[x]", ""},
                       {"TAG", "G", "SINT[4]", ""}, {"TAG", "H", "DINT[]", ""}, {"TAG", "", "DINT", ""}})
                    .isEmpty());
    // Aliases: of a whole structure, of a bit of an integer, of another alias.
    EXPECT_EQ(names({{"ALIAS", "Done2", "", "Done"}, {"ALIAS", "Done", "", "t1.dn"}, {"TAG", "T1", "TIMER", ""},
                     {"TAG", "W", "DINT", ""}, {"ALIAS", "Bit5", "", "W.5"}, {"ALIAS", "Bad", "", "W.32"},
                     {"ALIAS", "Tm", "", "T1"}})
                  .mid(6),
              QStringList({"Done", "Bit5", "Tm.PRE", "Tm.ACC", "Tm.EN", "Tm.DN", "Tm.TT", "Done2"}));
    // A huge array forms no more than the database can take.
    EXPECT_EQ(FormControlLogixTags({{"TAG", "Big", "DINT[2000000000]", ""}}, 30000).size(), 30000u);
}

TEST_F(ControlLogixImportTest, LongNamesGetTheFirstFreeSuffix)
{
    const struct {
        int attempt;
        const char* suffix;
    } suffixes[] = {{1, "-A"}, {26, "-Z"}, {27, "-AA"}, {28, "-AB"}, {52, "-AZ"}, {53, "-BA"}, {702, "-ZZ"},
                    {0, ""},   {703, ""}};
    // Attempts are numbered like spreadsheet columns: 1 to 26 give -A to -Z, 27 gives -AA, 52 = 26
    // + 26 gives -AZ, 53 gives -BA and 702 = 26 + 26 x 26 gives -ZZ; 0 and 703 lie outside that
    // range and give an empty suffix.
    for (const auto& s : suffixes)
        EXPECT_EQ(ControlLogixNameSuffix(s.attempt), QLatin1String(s.suffix)) << s.attempt;

    const QString name45 = QStringLiteral("Line_1_Station_2_Conveyor_Motor_Speed_Feedback").left(45);
    ASSERT_EQ(name45.size(), 45);
    // The 45-character name is stored as its first 37 characters, upper-cased, plus the suffix,
    // while the address keeps the full name in its original case.
    const QString stem = name45.toUpper().left(37);
    const QByteArray file = "TYPE,SCOPE,NAME,DESCRIPTION,DATATYPE,SPECIFIER\r\nTAG,,"
                            + name45.toLatin1() + ",,DINT,\r\n";
    EXPECT_EQ(Import(file).imported, 1);
    EXPECT_EQ(m_database.Tags()[0].name, stem + QStringLiteral("-A"));
    EXPECT_EQ(m_database.Tags()[0].address, QStringLiteral("1>") + name45);
    // Imported again, the next suffix is free.
    EXPECT_EQ(Import(file).imported, 1);
    EXPECT_EQ(m_database.Tags()[1].name, stem + QStringLiteral("-B"));
}

TEST_F(ControlLogixImportTest, ReportsWhatCouldNotBeAdded)
{
    // An existing internal tag named in lower case still clashes with the imported LEVEL, so name
    // clashes are found without regard to case. The report's DISCRETE type and empty address for
    // it are values it holds without their being set here.
    CTagList level;
    level.name = QStringLiteral("level");
    level.index = 7;
    level.tagType = TAG_TYPE_INTERNAL;
    m_database.Append(level);
    // Every suffix of the long name is taken.
    const QString longName = QStringLiteral("A").repeated(41);
    // Takes all 702 suffixes of the 37-character stem, with indices 101 to 802, so the
    // 41-character name has no free suffix left.
    for (int attempt = 1; attempt <= 702; ++attempt) {
        CTagList taken;
        taken.name = longName.left(37) + ControlLogixNameSuffix(attempt);
        taken.index = std::uint32_t(100 + attempt);
        m_database.Append(taken);
    }
    const QByteArray file = "TYPE,SCOPE,NAME,DESCRIPTION,DATATYPE,SPECIFIER\r\n"
                            "TAG,,Level,,REAL,\r\n"
                            "TAG,," + longName.toLatin1() + ",,BOOL,\r\n"
                            "TAG,,Speed,,INT,\r\n";
    // PLC id 3 gives the "3>" prefix in the report's addresses and in the added tag's address.
    const ControlLogixImportResult result = Import(file, 3);
    EXPECT_EQ(result.imported, 1);
    // Each failure is numbered, shows the upper-cased name and the address with the original name,
    // ends its lines with "\r\r\n", and is followed by one empty line; only Speed is added.
    EXPECT_EQ(result.report,
              QStringLiteral("1. Tag with name LEVEL (Type: FLOATING_PT_32, Address 3>Level) could not be imported.\r\r\n"
                             "Reason: Tag with the same name (Type: DISCRETE, Address: ) is already present in existing "
                             "tag database.\r\r\n\r\r\n"
                             "2. Tag with name %1 (Type: DISCRETE, Address 3>%2) could not be imported.\r\r\n"
                             "Reason: Tag Name length excceds valid limits.\r\r\n\r\r\n")
                  .arg(longName.toUpper(), longName));
    const CTagList* speed = m_database.FindTagByName(QStringLiteral("SPEED"));
    ASSERT_NE(speed, nullptr);
    // The highest index in use is 100 + 702 = 802, so the free index 8 after the existing tag's 7
    // is not taken.
    EXPECT_EQ(speed->index, 803u) << "the next index after the highest in use";
}

TEST_F(ControlLogixImportTest, TagsTheDriverRefusesAreDroppedSilently)
{
    // The driver refuses every address that contains "Grid", which covers all six cells of the
    // array.
    CFakeAddressValidator strict([](int, const QString& address) { return !address.contains(QLatin1String("Grid")); });
    const ControlLogixImportResult result =
        CControlLogixTagImport(m_database, strict, nullptr).Import(QByteArray(kExport), 1);
    EXPECT_EQ(result.imported, int(std::size(kExpectedTags)) - 6);
    EXPECT_EQ(result.report, QString());
    EXPECT_EQ(m_database.FindTagByName(QStringLiteral("GRID[0,0]")), nullptr);
    // Refused tags are still offered to the validator one by one, the last cell included.
    EXPECT_TRUE(strict.Asked().contains(QStringLiteral("1>Grid[1,2]")));
}

TEST_F(ControlLogixImportTest, AFileWithoutHeaderImportsNothingAndSaysSo)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("notags.csv"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Neither line is the export's header row, so the second line is not read as a tag.
    file.write("Name,Value\r\nTAG,,X,,DINT,,\r\n");
    file.close();
    const ControlLogixImportResult result = CControlLogixTagImport(m_database, m_validator, nullptr).ImportFile(path, 1);
    EXPECT_FALSE(result.headerFound);
    EXPECT_EQ(result.imported, 0);
    EXPECT_TRUE(m_database.IsEmpty());
    EXPECT_EQ(m_ui.ShownTexts(), QStringList{MessageText(IDS_CLX_NO_TAGS_IMPORTED)});

    m_ui.Clear();
    // Reopening write-only truncates the file before the sample export is written into it.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(kExport);
    file.close();
    EXPECT_EQ(CControlLogixTagImport(m_database, m_validator, nullptr).ImportFile(path, 1).imported, 23);
    // After a successful import from a file, a single message gives the count and the file's name
    // without its folder.
    EXPECT_EQ(m_ui.ShownTexts(), QStringList{QStringLiteral("Successfully imported 23 tag(s) from notags.csv.")});
}

TEST_F(ControlLogixImportTest, StopsAtTheIndexLimit)
{
    CTagList last;
    last.name = QStringLiteral("LAST");
    // Only kMaxTagIndex - 1 and kMaxTagIndex are still free above the existing tag, so two of the
    // sample's tags are added and the import stops there.
    last.index = kMaxTagIndex - 2;
    m_database.Append(last);
    EXPECT_EQ(Import(QByteArray(kExport)).imported, 2);
    EXPECT_EQ(m_database.HighestTagIndex(), kMaxTagIndex);
}

}  // namespace
