// The tag list as CSV and as a workbook: the bytes written out by hand, the
// rules an imported row must pass, and round trips through a project whose
// PLC driver checks the addresses.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include "qstringprinter.h"
#include "app/corvelmarqueeapp.h"
#include "base/showmessage.h"
#include "fakeaddressvalidator.h"
#include "platform/recordingprogress.h"
#include "platform/spreadsheetreader.h"
#include "tags/expressioncompiler.h"
#include "tags/expressiontokenizer.h"
#include "tags/plcdrivercatalog.h"
#include "tags/tagdatabase.h"
#include "tags/taglistexport.h"
#include "tags/taglistimport.h"
#include "testsupport.h"

namespace {

// The PLC identifier passed to OpenProjectFile; every fixture test that opens a project then
// asserts that driver 1 is loaded.
constexpr PlcIdentifier kModbusRtu{0x10, 0x01};

// The header row exactly as the export writes it; tests that build files by hand put it first so
// that TagImportMapping::FromHeader finds each column by its title.
const char kHeader[] =
    "TAG NAME,TAG DATATYPE,ADDRESS/EXP,# OF CHARACTERS,INITIAL VALUE,RETENTIVE FLAG,PLC /INT/EXP,WRITE TAG\n";

// What the export of the project below must write, byte for byte.
const char kExpectedCsv[] =
    "TAG NAME,TAG DATATYPE,ADDRESS/EXP,# OF CHARACTERS,INITIAL VALUE,RETENTIVE FLAG,PLC /INT/EXP,WRITE TAG\n"
    "\"Flag\",DISCRETE,, ,,,INTERNAL,\n"
    "\"Tank \"\"A\"\", level\",UNSIGNED_INT_16,\"400001\", ,\"12\",YES,PLC,\n"
    "\"Msg\",ASCII_STRING,,6,\"AB\",NO,INTERNAL,\n"
    "\"Out\",SIGNED_INT_32,, ,,,INTERNAL,\n"
    "\"Ratio\",FLOATING_PT_32,, ,\"1.500000\",NO,INTERNAL,\n"
    "\"Calc\",SIGNED_INT_32,\"Flag * 2 + Ratio\", ,,,EXPRESSION,\"[[Out]]\"\n"
    "\"Sum\",SIGNED_INT_32,\"Flag + 1\", ,,,EXPRESSION,\n";

// The absolute interpreter path is chosen when it exists; otherwise python3 is looked up on PATH,
// and an empty result makes the later QProcess start fail, so waitForFinished returns false and
// the workbook test stops there.
QString OpenPyXl()
{
    // Debian's own interpreter has the package even where a version manager's comes first.
    return QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                              : QStandardPaths::findExecutable(QStringLiteral("python3"));
}

// Reads a workbook through the same reader the import uses and keeps every row's cells in order,
// ignoring the row number the reader passes.
std::vector<QStringList> SheetRows(const QString& path)
{
    std::vector<QStringList> rows;
    // The callback returns true for each row and stores a copy of its cells.
    ReadSpreadsheetRows(path, [&rows](int, const QStringList& cells) {
        rows.push_back(cells);
        return true;
    });
    return rows;
}

// The fixture installs the built PLC drivers under the test folder before InitInstance so that
// projects can load a driver, then clears the recorded UI texts so startup messages don't count in
// ShownTexts checks.
class TagListFileTest : public ::testing::Test {
protected:
    TagListFileTest()
    {
        InstallBuiltPlcDrivers(m_test.Path(QStringLiteral("program/")));
        App().InitInstance({});
        m_test.Ui().Clear();
    }

    CCorvelMarqueeApp& App() { return m_test.App(); }
    QString Path(const char* name) const { return m_test.Path(QString::fromLatin1(name)); }

    // Reopening closes any project first, so one test can export from one project and import into
    // another.
    void OpenModbusProject(const char* name)
    {
        if (App().IsProjectOpen()) {
            // All three modified flags are cleared before closing, so the close starts from an
            // unmodified project and the assertion expects it to succeed.
            App().MessagesModified = App().TagsModified = App().AttributesModified = false;
            ASSERT_TRUE(App().CloseProject());
        }
        ASSERT_TRUE(App().OpenProjectFile(Path(name), kModbusRtu));
        ASSERT_TRUE(App().PlcDrivers().IsDriverLoaded(1));
    }

    // The index is the database's highest index plus one at the moment of the call, so each tag
    // must be appended before the next is built; two tags built before either is appended would
    // get the same index.
    CTagList Tag(const char* name, TAG_DATA_TYPE dataType, std::int32_t tagType = TAG_TYPE_INTERNAL)
    {
        CTagList tag;
        tag.name = QString::fromUtf8(name);
        tag.dataType = dataType;
        tag.tagType = tagType;
        tag.index = App().Tags().HighestTagIndex() + 1;
        return tag;
    }

    // The expression is parsed against the tags already in the database, so every name it uses and
    // the write tag must have been appended first; an empty string from CheckExpressionDialog
    // means the input passed, and its nodes become the operand words that Compile needs.
    void AddExpression(const char* name, const char* expression, const char* writeTag)
    {
        CTagList tag = Tag(name, SIGNED_INT_32, TAG_TYPE_EXPRESSION);
        ExpressionDialogInput input;
        input.runs = ParseExpressionLine(QString::fromLatin1(expression), App().Tags());
        input.noWriteTag = writeTag == nullptr;
        if (writeTag != nullptr)
            input.writeTagIndex = App().Tags().FindTagByName(QString::fromLatin1(writeTag))->index;
        OpratOprandList nodes;
        ASSERT_EQ(CheckExpressionDialog(input, App().Tags(), nodes), QString());
        const ExpressionWords words = ToWords(nodes);
        tag.operandWords = QList<std::uint16_t>(words.begin(), words.end());
        tag.expressionText = QString::fromLatin1(expression);
        tag.noWriteTag = input.noWriteTag;
        tag.writeTagIndex = input.writeTagIndex;
        ASSERT_TRUE(Compile(tag));
        App().Tags().Append(tag);
    }

    // One tag of each kind the columns tell apart.
    void FillProject()
    {
        // The tags are appended in the order of the rows of kExpectedCsv, and that order is what
        // the export must reproduce.
        CTagDatabase& tags = App().Tags();
        tags.Append(Tag("Flag", DISCRETE));
        CTagList tank = Tag("Tank \"A\", level", UNSIGNED_INT_16, TAG_TYPE_PLC);
        // The driver turns "40001" into the stored address that the export writes as "400001", and
        // supplies the map data a PLC tag carries.
        const std::optional<ValidatedAddress> address = App().PlcDrivers().Validate(1, QStringLiteral("40001"));
        ASSERT_TRUE(address);
        tank.address = address->address;
        tank.mapData = address->mapData;
        tank.hasInitialValue = tank.retentive = true;
        // The initial value is held as little-endian bytes, so {12, 0, 0, 0} is exported as "12",
        // with retentive written as YES.
        tank.initialValue = {12, 0, 0, 0};
        tags.Append(tank);
        CTagList message = Tag("Msg", ASCII_STRING);
        message.numberOfCharacters = 6;
        message.hasInitialValue = true;
        message.initialString = QStringLiteral("AB");
        tags.Append(message);
        tags.Append(Tag("Out", SIGNED_INT_32));
        CTagList ratio = Tag("Ratio", FLOATING_PT_32);
        ratio.hasInitialValue = true;
        // The text is stored as FLOATING_PT_32 bytes, and the export writes them back as
        // "1.500000".
        ASSERT_TRUE(CValueTypeUtilities(FLOATING_PT_32).TextToBytes(QStringLiteral("1.5"), ratio.initialValue));
        tags.Append(ratio);
        AddExpression("Calc", "Flag * 2 + Ratio", "Out");
        AddExpression("Sum", "Flag + 1", nullptr);
    }

    TestApplication m_test;
};

// Progress is expected to start with "Exporting" and end with the count over the total for the
// seven tags, "7/7 100%".
TEST_F(TagListFileTest, CsvExportWritesTheColumnsByteForByte)
{
    OpenModbusProject("plant.vlx");
    FillProject();
    CRecordingProgress progress;
    ASSERT_TRUE(ExportTagList(App().Tags(), Path("tags.csv"), &progress));
    EXPECT_EQ(ReadWholeFile(Path("tags.csv")), QByteArray(kExpectedCsv));
    EXPECT_EQ(progress.Texts().first(), QStringLiteral("Exporting"));
    EXPECT_EQ(progress.Texts().last(), QStringLiteral("7/7 100%"));
    EXPECT_TRUE(m_test.Ui().ShownTexts().isEmpty());
}

// The second project has the same driver, so the import checks the addresses with it; a byte-equal
// second export shows that every column survives the import unchanged.
TEST_F(TagListFileTest, CsvRoundTripGivesTheSameFile)
{
    OpenModbusProject("plant.vlx");
    FillProject();
    ASSERT_TRUE(ExportTagList(App().Tags(), Path("first.csv")));

    OpenModbusProject("copy.vlx");
    CDriverAddressValidator validator(App().PlcDrivers());
    const std::optional<TagImportResult> result = CTagListImport(App().Tags(), validator).ImportFile(Path("first.csv"), std::nullopt);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->imported, 7);
    EXPECT_EQ(result->report, QString());
    ASSERT_TRUE(ExportTagList(App().Tags(), Path("second.csv")));
    EXPECT_EQ(ReadWholeFile(Path("second.csv")), ReadWholeFile(Path("first.csv")));
    EXPECT_EQ(m_test.Ui().ShownTexts().last(), QStringLiteral("Successfully imported 7 tag(s) from first.csv."));
}

TEST_F(TagListFileTest, WorkbookRoundTripGivesTheSameCellsAndOpenPyXlReadsThem)
{
    OpenModbusProject("plant.vlx");
    FillProject();
    ASSERT_TRUE(ExportTagList(App().Tags(), Path("first.xlsx")));
    std::vector<QStringList> expected;
    // The expected rows come from parsing the expected CSV, so CSV and workbook exports are held
    // to the same cells.
    for (const TagTable::Row& row : ParseTagCsv(QByteArray(kExpectedCsv)).rows) {
        QStringList cells = row.cells;
        // A workbook row ends at its last cell with text.
        while (!cells.isEmpty() && cells.last().isEmpty())
            cells.removeLast();
        expected.push_back(cells);
    }
    EXPECT_EQ(SheetRows(Path("first.xlsx")), expected);

    OpenModbusProject("copy.vlx");
    CDriverAddressValidator validator(App().PlcDrivers());
    const std::optional<TagImportResult> result = CTagListImport(App().Tags(), validator).ImportFile(Path("first.xlsx"), std::nullopt);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->imported, 7) << result->report.toStdString();
    ASSERT_TRUE(ExportTagList(App().Tags(), Path("second.xlsx")));
    EXPECT_EQ(SheetRows(Path("second.xlsx")), expected);

    // The saved workbook is read by a separate library; the script prints the active sheet's
    // title, then each row with its cells joined by "|" and empty cells as "".
    QProcess python;
    python.start(OpenPyXl(), {QStringLiteral("-c"), QStringLiteral(R"(
import sys, openpyxl
sheet = openpyxl.load_workbook(sys.argv[1]).active
print(sheet.title)
for row in sheet.iter_rows(values_only=True):
    print("|".join("" if v is None else str(v) for v in row))
)"), Path("second.xlsx")});
    // The run is given at most sixty seconds to finish.
    ASSERT_TRUE(python.waitForFinished(60000));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    // SkipEmptyParts drops the empty piece after the final newline.
    QStringList printed = QString::fromUtf8(python.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(printed.isEmpty());
    EXPECT_EQ(printed.takeFirst(), QStringLiteral("Tags"));
    QStringList wanted;
    // These rows are not trimmed, because the script prints every cell up to the sheet's width,
    // writing an empty string for each cell without a value.
    for (const TagTable::Row& row : ParseTagCsv(QByteArray(kExpectedCsv)).rows)
        wanted.append(row.cells.join(u'|'));
    EXPECT_EQ(printed, wanted);
}

// A refused export shows its message and creates neither the target file nor its folders.
TEST_F(TagListFileTest, AFailedExportLeavesTheFileAsItWas)
{
    OpenModbusProject("plant.vlx");
    // Nothing to export: the message, and no file.
    EXPECT_FALSE(ExportTagList(App().Tags(), Path("empty.csv")));
    EXPECT_EQ(m_test.Ui().ShownTexts(), QStringList{QStringLiteral("Tag list is empty.\nUnable to export.")});
    EXPECT_FALSE(QFile::exists(Path("empty.csv")));

    FillProject();
    // A folder that does not exist makes both formats fail with M19 naming the full path, and the
    // final check shows the folder was not created on the way.
    for (const char* name : {"missing/folder/tags.csv", "missing/folder/tags.xlsx"}) {
        m_test.Ui().Clear();
        EXPECT_FALSE(ExportTagList(App().Tags(), Path(name))) << name;
        EXPECT_EQ(m_test.Ui().ShownTexts(), QStringList{MessageText(IDS_ERR_M19_UNABLE_TO_OPEN_FILE, Path(name))});
    }
    EXPECT_FALSE(QDir(Path("missing")).exists());
}

// The rows an import refuses, each with the reason the tag editor would give.
TEST(TagListImportRulesTest, RefusesRowsTheTagEditorWouldRefuse)
{
    // The test installs its own scripted interaction for message output and removes it at the end.
    CScriptedUserInteraction ui;
    SetCurrentUserInteraction(&ui);
    CTagDatabase database;
    CTagList existing;
    existing.name = QStringLiteral("HERE");
    existing.index = 5;
    database.Append(existing);
    // This validator accepts an address only when it starts with '4', so "9999" is refused with
    // E04 and "40002" is accepted.
    CFakeAddressValidator validator([](int, const QString& address) { return address.startsWith(u'4'); });
    // Each refused row matches, in order, one entry of reasons below; only the last three rows are
    // taken, although T16 names T17 and T17 writes to T18, both of which come later in the file.
    const QByteArray rows[] = {
        "\"\",DISCRETE,, ,,,INTERNAL,",
        "\"" + QByteArray(41, 'L') + "\",DISCRETE,, ,,,INTERNAL,",
        "\"here\",DISCRETE,, ,,,INTERNAL,",
        "\"T1\",WHATEVER,, ,,,INTERNAL,",
        "\"T2\",NOTHING,, ,,,INTERNAL,",
        "\"T3\",ASCII_STRING,,3,,,INTERNAL,",
        "\"T4\",ASCII_STRING,,42,,,INTERNAL,",
        "\"T5\",ASCII_STRING,,4,\"ABCDE\",NO,INTERNAL,",
        "\"T6\",SIGNED_INT_8,, ,\"300\",NO,INTERNAL,",
        "\"T7\",SIGNED_INT_8,, ,\"3\",MAYBE,INTERNAL,",
        "\"T8\",SIGNED_INT_16,\"9999\", ,,,PLC,",
        "\"T9\",SIGNED_INT_16,\"40001\", ,,,PLC2,",
        "\"T10\",SIGNED_INT_16,\"40001:3\", ,,,PLC,",
        "\"T11\",SIGNED_INT_16,, ,,,SOMEWHERE,",
        "\"T12\",ASCII_STRING,\"HERE + 1\",4,,,EXPRESSION,",
        "\"T13\",SIGNED_INT_16,, ,,,EXPRESSION,",
        "\"T14\",SIGNED_INT_16,\"HERE + 1\", ,,,EXPRESSION,\"[[NOBODY]]\"",
        "\"T15\",SIGNED_INT_16,\"NOBODY + 1\", ,,,EXPRESSION,",
        // Taken: the last three, whatever their order in the file.
        "\"T16\",SIGNED_INT_16,\"T17 + 1\", ,,,EXPRESSION,",
        "\"T17\",SIGNED_INT_16,\"HERE * 2\", ,,,EXPRESSION,\"[[T18]]\"",
        "\"T18\",String,\"40002\",2,\"\",NO,PLC,",
    };
    // The header line ends in "\n" and the rows in "\r\n", so both line endings reach the parser
    // in one file.
    QByteArray file = kHeader;
    for (const QByteArray& row : rows)
        file += row + "\r\n";
    // An empty title list maps no column from a header, so the title line itself is read as a tag
    // row.
    const TagImportResult result =
        CTagListImport(database, validator).Import(ParseTagCsv(file), TagImportMapping::FromHeader(QStringList()));
    EXPECT_EQ(result.imported, 0) << "without titles the first row is a tag, and it has no name";

    const TagImportResult named = CTagListImport(database, validator)
                                      .Import(ParseTagCsv(file), TagImportMapping::FromHeader(ParseTagCsv(kHeader).Header()));
    const QString reasons[] = {
        MessageText(IDS_ERR_T03_TAG_NAME_EMPTY),
        MessageText(IDS_TAG_NAME_TOO_LONG, 40),
        MessageText(IDS_ERR_T01_TAG_NAME_EXISTS),
        MessageText(IDS_ERR_T13_UNEXPECTED_DATATYPE),
        MessageText(IDS_ERR_T13_UNEXPECTED_DATATYPE),
        MessageText(IDS_ERR_T06_INVALID_NUMBER_OF_CHARACTERS),
        MessageText(IDS_ERR_T06_INVALID_NUMBER_OF_CHARACTERS),
        MessageText(IDS_INITIAL_STRING_TOO_LONG, 4),
        MessageText(IDS_INITIAL_VALUE_NOT_VALID),
        MessageText(IDS_TAG_IMPORT_RETENTIVE_NOT_VALID),
        MessageText(IDS_ERR_E04_ADDRESS_NOT_VALID),
        MessageText(IDS_TAG_IMPORT_NO_SECOND_PLC),
        MessageText(IDS_DATATYPE_MISMATCH),
        MessageText(IDS_TAG_IMPORT_UNKNOWN_TAG_TYPE, "SOMEWHERE"),
        MessageText(IDS_EXPRESSION_TAG_NO_ASCII),
        MessageText(IDS_EXPRESSION_EMPTY),
        MessageText(IDS_TAG_IMPORT_WRITE_TAG_NOT_FOUND, "NOBODY"),
        MessageText(IDS_ERR_E09_TAG_NAME_NOT_FOUND, "NOBODY"),
    };
    QString expected;
    int number = 0;
    for (const QString& reason : reasons) {
        // The first three refused rows carry the empty, 41-letter and "here" names; from number 3
        // on, the name is "T" followed by number - 2.
        const QString name = number == 0 ? QString() : number == 1 ? QString(41, u'L') : number == 2 ? QStringLiteral("here")
                                                                                             : QStringLiteral("T%1").arg(number - 2);
        expected += MessageText(IDS_TAG_IMPORT_ROW_REFUSED, number + 1, name, number + 2, reason);
        ++number;
    }
    EXPECT_EQ(named.report.toStdString(), expected.toStdString());
    EXPECT_EQ(named.refused, int(std::size(reasons)));
    EXPECT_EQ(named.imported, 3);
    const CTagList* t18 = database.FindTagByName(QStringLiteral("T18"));
    const CTagList* t17 = database.FindTagByName(QStringLiteral("T17"));
    const CTagList* t16 = database.FindTagByName(QStringLiteral("T16"));
    ASSERT_TRUE(t18 && t17 && t16);
    EXPECT_EQ(t18->dataType, ASCII_STRING);
    EXPECT_TRUE(t18->hasInitialValue);
    EXPECT_EQ(t17->writeTagIndex, t18->index);
    EXPECT_FALSE(t17->compiledExpression.isEmpty());
    // The existing tag has index 5; T18, not an expression, takes 6; in the first round of
    // expressions T17 takes 7, and T16, which waits for T17, takes 8.
    EXPECT_EQ(t16->index, 8u) << "expressions come after the other rows, in rounds";
    SetCurrentUserInteraction(nullptr);
}

// In address-only mode rows update tags that already exist and never add any: "used" matches USED
// without regard to case, an INTERNAL tag with the same name and data type becomes a PLC tag, and
// the database keeps its two tags.
TEST(TagListImportRulesTest, OnlyAddressesOfTagsWithTheSameNameAndDataType)
{
    CScriptedUserInteraction ui;
    SetCurrentUserInteraction(&ui);
    CTagDatabase database;
    CTagList used;
    used.name = QStringLiteral("USED");
    used.index = 1;
    used.dataType = SIGNED_INT_16;
    used.tagType = TAG_TYPE_PLC;
    used.address = QStringLiteral("40001");
    used.useCount = 2;
    database.Append(used);
    CTagList internal = used;
    internal.name = QStringLiteral("INSIDE");
    internal.index = 2;
    internal.tagType = TAG_TYPE_INTERNAL;
    internal.address.clear();
    internal.useCount = 0;
    database.Append(internal);
    const CTagDatabase before = database;
    CFakeAddressValidator validator;
    const QByteArray file = QByteArray(kHeader) +
                            "\"used\",SIGNED_INT_16,\"40007\", ,,,PLC,\n"          // taken
                            "\"INSIDE\",SIGNED_INT_16,\"40008\", ,,,PLC,\n"        // taken: becomes a PLC tag
                            "\"USED\",SIGNED_INT_32,\"40009\", ,,,PLC,\n"          // another data type
                            "\"NEW\",SIGNED_INT_16,\"40010\", ,,,PLC,\n"           // not there: not added
                            "\"INSIDE\",SIGNED_INT_16,, ,,,INTERNAL,\n"            // no address to take
                            "\"USED\",SIGNED_INT_16,\"30001\", ,,,PLC,\n";         // a read-only place for a used tag
    TagImportMapping mapping = TagImportMapping::FromHeader(ParseTagCsv(file).Header());
    mapping.onlyAddresses = true;
    const TagImportResult result = CTagListImport(database, validator).Import(ParseTagCsv(file), mapping);
    EXPECT_EQ(result.imported, 2);
    EXPECT_EQ(result.refused, 4);
    EXPECT_EQ(database.Size(), 2);
    EXPECT_EQ(database.Tags()[0].address, QStringLiteral("40007"));
    // The use count is kept when the address is replaced.
    EXPECT_EQ(database.Tags()[0].useCount, 2u);
    EXPECT_EQ(database.Tags()[1].tagType, TAG_TYPE_PLC);
    EXPECT_EQ(database.Tags()[1].address, QStringLiteral("40008"));
    // The report must contain the three reasons: no tag with the same name and data type, not a
    // PLC tag, and I/O type mismatch.
    for (const int id : {IDS_TAG_IMPORT_NO_SAME_TAG, IDS_TAG_IMPORT_NOT_PLC_TAG, IDS_ERR_T04_IO_TYPE_MISMATCH})
        EXPECT_TRUE(result.report.contains(MessageText(id))) << id;
    SetCurrentUserInteraction(nullptr);
}

// Titles are matched to fields: the exported header maps each field to its own column and marks
// the first row as a header.
TEST(TagListImportRulesTest, ColumnsAreFoundByTheirTitles)
{
    const TagImportMapping exported = TagImportMapping::FromHeader(ParseTagCsv(kHeader).Header());
    for (int field = 0; field < kTagListColumnCount; ++field)
        EXPECT_EQ(exported.columns[std::size_t(field)], field);
    EXPECT_TRUE(exported.firstRowIsHeader);
    // Matching ignores case and surrounding spaces, an unknown title such as "Comment" maps to no
    // field, and a field with no matching title gets -1.
    const TagImportMapping shuffled = TagImportMapping::FromHeader(
        {QStringLiteral("Comment"), QStringLiteral("data type"), QStringLiteral(" Tag Name ")});
    EXPECT_EQ(shuffled.Column(TagListColumn::Name), 2);
    EXPECT_EQ(shuffled.Column(TagListColumn::DataType), 1);
    EXPECT_EQ(shuffled.Column(TagListColumn::AddressOrExpression), -1);
}

}  // namespace
