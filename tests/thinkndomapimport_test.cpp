// Think and Do map files, written out here by hand.
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "qstringprinter.h"
#include "app/scripteduserinteraction.h"
#include "base/showmessage.h"
#include "fakeaddressvalidator.h"
#include "tags/tagdatabase.h"
#include "tags/thinkndomapimport.h"

namespace {

// The fake driver takes addresses of the form "Rn" (and "3..." read-only).
bool TakesRegisters(int, const QString& address)
{
    // The PLC number is ignored; only the address's first character decides.
    return address.startsWith(u'R') || address.startsWith(u'3');
}

class ThinkNDoMapImportTest : public ::testing::Test {
protected:
    // Messages shown during a test go to m_ui; the pointer is cleared on teardown so no later code
    // reaches this destroyed object.
    ThinkNDoMapImportTest() { SetCurrentUserInteraction(&m_ui); }
    ~ThinkNDoMapImportTest() override { SetCurrentUserInteraction(nullptr); }

    ThinkNDoImportResult Import(const QByteArray& bytes, int plc = 1)
    {
        // Each call builds a fresh importer over the shared database and validator; "line1.map" is
        // the name the no-map-data message shows.
        return CThinkNDoMapImport(m_database, m_validator, plc).Import(bytes, QStringLiteral("line1.map"));
    }

    CScriptedUserInteraction m_ui;
    CTagDatabase m_database;
    CFakeAddressValidator m_validator{TakesRegisters};
};

TEST_F(ThinkNDoMapImportTest, BuildsTagsFromAVersion6File)
{
    const QByteArray file = "RTID MAP V6.2\r\n"
                            "Start_PB,R1,1,0,0,0,0,0,0\r\n"          // input on the PLC
                            "Short_Line,R2,7,0,0,0,0,0\r\n"          // 7 separators: skipped
                            "Setpoint,,19,,,,,,\r\n"                 // float, not on the PLC: internal
                            "Mode,R3,3,0,0,0,0,0,0\r\n"              // type 3: skipped
                            "Recipe,X9,22,0,0,0,0,0,0\r\n"           // address refused: internal
                            "Count,R4,5,0,0,0,0,0,0\r\n"
                            "Status,30001,7,0,0,0,0,0,0\r\n"         // a read-only location
                            "\r\n";
    // Of the eight lines, five are added, two of them made internal (Recipe and Status), and two
    // are skipped (Short_Line and Mode); the blank line counts as neither.
    const ThinkNDoImportResult result = Import(file);
    EXPECT_TRUE(result.read);
    EXPECT_EQ(result.added, 5);
    EXPECT_EQ(result.madeInternal, 2);
    EXPECT_EQ(result.skipped, 2);

    struct Expected {
        const char* name;
        TAG_DATA_TYPE dataType;
        std::int32_t tagType;
        const char* address;
        int characters;
    };
    // Type ids map as shown here: 1 to discrete, 19 to float, 22 to a 40-character string, 5 to
    // signed 16 and 7 to signed 32.
    const Expected expected[] = {
        {"Start_PB", DISCRETE, TAG_TYPE_PLC, "R1", 0},
        {"Setpoint", FLOATING_PT_32, TAG_TYPE_INTERNAL, "", 0},
        {"Recipe", ASCII_STRING, TAG_TYPE_INTERNAL, "", 40},
        {"Count", SIGNED_INT_16, TAG_TYPE_PLC, "R4", 0},
        {"Status", SIGNED_INT_32, TAG_TYPE_INTERNAL, "", 0},
    };
    ASSERT_EQ(m_database.Size(), int(std::size(expected)));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const CTagList& tag = m_database.Tags()[i];
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(tag.name, QLatin1String(expected[i].name));
        EXPECT_EQ(tag.dataType, expected[i].dataType);
        EXPECT_EQ(tag.tagType, expected[i].tagType);
        EXPECT_EQ(tag.address, QLatin1String(expected[i].address));
        EXPECT_EQ(tag.numberOfCharacters, expected[i].characters);
        // Indexes run from 1 in file order, and skipped lines take none.
        EXPECT_EQ(tag.index, std::uint32_t(i + 1));
        EXPECT_EQ(tag.ioType, IO_READ_WRITE);
        EXPECT_EQ(tag.category, 0u);
        // A PLC tag carries map data, and an internal tag has none.
        EXPECT_EQ(tag.IsPlcTag(), !tag.mapData.isEmpty());
    }
    EXPECT_EQ(result.report,
              QStringLiteral(
                  "1 ) Unable to Read Line 3 : Short_Line,R2,7,0,0,0,0,0  -- does not contain expected number of seperators.\r\n"
                  "2 ) Unable to Read Line 5 : Mode,R3,3,0,0,0,0,0,0  -- Error E06: does not contain supported Type Id's."
                  "  -- Supported TypeId's are 1-input  2- flag 4-output  5-counter  7-number  19 -float  22 -string\r\n"
                  "3 ) Tag with TagName Recipe and Address X9  -- Error E05: Unable to convert Address.  -- Reason : "
                  "Error E04: Address is not valid or Unable to load Dll.  -- Made as Internal Tag.\r\n"
                  "4 ) Tag with TagName Status and Address 30001  -- Error E05: Unable to convert Address.  -- Reason : "
                  "IO Type Mismatch.  -- Made as Internal Tag.\r\n"));
    EXPECT_TRUE(m_ui.ShownTexts().isEmpty());
}

TEST_F(ThinkNDoMapImportTest, SeparatorCountsFollowTheVersion)
{
    // V1.0 wants exactly 4 separators and V6.x exactly 8; more or fewer skips the line.
    const struct {
        const char* version;
        const char* line;
        bool read;
    } cases[] = {
        {"RTID MAP V1.0", "A,R1,2,0,0", true},          {"RTID MAP V1.0", "A,R1,2,0,0,0,0,0,0", false},
        {"RTID MAP V6.0", "A,R1,2,0,0,0,0,0,0", true},  {"RTID MAP V6.1", "A,R1,2,0,0,0,0,0", false},
        {"RTID MAP V6.3", "A,R1,2,0,0,0,0,0,0,0", false}, {"RTID MAP V6.3", "A,R1,4,0,0,0,0,0,0", true},
    };
    for (const auto& c : cases) {
        // Cleared so each case starts from an empty database.
        m_database.Clear();
        const ThinkNDoImportResult result = Import(QByteArray(c.version) + "\r\n" + c.line + "\r\n");
        EXPECT_EQ(result.added, c.read ? 1 : 0) << c.version << " " << c.line;
        EXPECT_EQ(result.skipped, c.read ? 0 : 1) << c.version << " " << c.line;
    }
}

TEST_F(ThinkNDoMapImportTest, TagsGoOnThePlcChosenAndNamesFollowTheTagRules)
{
    CTagList existing;
    existing.name = QStringLiteral("PUMP");
    existing.index = 9;
    m_database.Append(existing);
    m_validator.SetPlcCount(2);
    // Imported onto PLC 2 of two. "pump,R1,2,0" has only 3 separators for V1.0; the empty name,
    // "Pump" clashing with the existing PUMP, and the 41-character name fail the name rules; only
    // Valve remains.
    const ThinkNDoImportResult result = Import("RTID MAP V1.0\r\npump,R1,2,0\r\n"
                                               ",R2,2,0,0\r\n"
                                               "Pump,R3,2,0,0\r\n"
                                               + QByteArray(41, 'N') + ",R4,2,0,0\r\n"
                                               "Valve,R5,4,0,0\r\n",
                                               2);
    EXPECT_EQ(result.added, 1);
    EXPECT_EQ(result.skipped, 4);
    const CTagList* valve = m_database.FindTagByName(QStringLiteral("VALVE"));
    ASSERT_NE(valve, nullptr);
    EXPECT_EQ(valve->tagType, TAG_TYPE_PLC2);
    // The new index is one past the existing tag's index, 9.
    EXPECT_EQ(valve->index, 10u);
    EXPECT_TRUE(result.report.contains(MessageText(IDS_ERR_T03_TAG_NAME_EMPTY)));
    EXPECT_TRUE(result.report.contains(MessageText(IDS_ERR_T01_TAG_NAME_EXISTS)));
    EXPECT_TRUE(result.report.contains(MessageText(IDS_TAG_NAME_TOO_LONG, 40)));
}

TEST_F(ThinkNDoMapImportTest, AFileThatIsNoMapFileChangesNothing)
{
    CTagList existing;
    existing.name = QStringLiteral("KEEP");
    existing.index = 1;
    m_database.Append(existing);
    // A copy kept to show that each failed import leaves the database as it was.
    const CTagDatabase before = m_database;
    const struct {
        const char* what;
        QByteArray bytes;
        QString message;
    } cases[] = {
        {"another version", "RTID MAP V2.0\r\nA,R1,2,0,0\r\n", MessageText(IDS_ERR_M26_INVALID_THINK_N_DO_FILE)},
        {"a version with trailing text", "RTID MAP V6.0 \r\nA,R1,2,0,0,0,0,0,0\r\n",
         MessageText(IDS_ERR_M26_INVALID_THINK_N_DO_FILE)},
        {"nothing", "", MessageText(IDS_ERR_M26_INVALID_THINK_N_DO_FILE)},
        {"no map line", "RTID MAP V6.0\r\n", MessageText(IDS_ERR_T16_NO_MAP_DATA, "line1.map")},
    };
    for (const auto& c : cases) {
        // Cleared so only this case's message is compared.
        m_ui.Clear();
        EXPECT_FALSE(Import(c.bytes).read) << c.what;
        EXPECT_EQ(m_ui.ShownTexts(), QStringList{c.message}) << c.what;
        EXPECT_EQ(m_database, before) << c.what;
    }
    m_ui.Clear();
    QTemporaryDir dir;
    // A path inside an empty temporary folder, so the file cannot be opened.
    EXPECT_FALSE(CThinkNDoMapImport(m_database, m_validator, 1).ImportFile(dir.filePath(QStringLiteral("none.map"))).read);
    EXPECT_EQ(m_ui.ShownTexts(), QStringList{MessageText(IDS_ERR_T10_UNABLE_TO_OPEN_TAG_DATABASE)});
    EXPECT_EQ(m_database, before);
}

TEST_F(ThinkNDoMapImportTest, WithoutADriverEveryPlcTagBecomesInternal)
{
    // With no PLCs the address cannot be taken, so the PLC tag becomes internal and the report
    // ends with that note.
    m_validator.SetPlcCount(0);
    const ThinkNDoImportResult result = Import("RTID MAP V6.0\r\nA,R1,2,0,0,0,0,0,0\r\n");
    EXPECT_EQ(result.added, 1);
    EXPECT_EQ(result.madeInternal, 1);
    EXPECT_EQ(m_database.Tags()[0].tagType, TAG_TYPE_INTERNAL);
    EXPECT_TRUE(result.report.endsWith(QStringLiteral("Made as Internal Tag.\r\n")));
}

}  // namespace
