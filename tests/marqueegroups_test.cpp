/*
 * Exercises CMarqueeGroups, a list of marquees and of groups that name marquees by identifier: its
 * file image, reading and saving next to a project, normalizing, choosing identifiers, replacing,
 * the text of a group's address, the dialog checks and deleting entries still in use. The helpers
 * build entries and the Plant() list, and PlantFile() spells out the bytes that list must become.
 * Tests that look at shown messages make a TestApplication, whose Ui() records each message box
 * and answers with queued buttons. The delete tests share a fixture holding the list and the two
 * message lists that DeleteEntries looks through.
 */
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "messages/bzmsglist.h"
#include "project/marqueegroups.h"
#include "testsupport.h"

namespace {

using Field = CMarqueeGroups::EntryField;

// Takes a plain C string so the case tables can stay literal, turning it into a QString as
// Latin-1.
CMarqueeComGroup Marquee(std::uint16_t identifier, const char* name, CMarqueeComInfo address = CMarqueeComInfo())
{
    return CMarqueeComGroup::Marquee(identifier, QString::fromLatin1(name), address);
}

CMarqueeComGroup Group(std::uint16_t identifier, const char* name, std::vector<std::uint16_t> members)
{
    return CMarqueeComGroup::Group(identifier, QString::fromLatin1(name), std::move(members));
}

// Builds the list through Append, in the given order, so identifiers are kept exactly as written
// and no checks run.
CMarqueeGroups ListOf(std::initializer_list<CMarqueeComGroup> entries)
{
    CMarqueeGroups list;
    for (const CMarqueeComGroup& entry : entries)
        list.Append(entry);
    return list;
}

// Gives the identifiers in list order, so the delete tests can show both which entries remain and
// their order.
std::vector<std::uint16_t> Identifiers(const CMarqueeGroups& list)
{
    std::vector<std::uint16_t> identifiers;
    for (const CMarqueeComGroup& entry : list.Entries())
        identifiers.push_back(entry.identifier);
    return identifiers;
}

// North (1) at 2-5, Dock (2) at 10.0.0.7, and the group Both (3) of the two.
CMarqueeGroups Plant()
{
    return ListOf({Marquee(1, "North", CMarqueeComInfo::ByGroupAndUnit(2, 5)),
                   Marquee(2, "Dock", CMarqueeComInfo::ByIp({10, 0, 0, 7})), Group(3, "Both", {1, 2})});
}

// The file of Plant(), written out from the layout.
QByteArray PlantFile()
{
    // The record bytes are spelled out by hand, so any change to the layout or the field order
    // written by FileBytes shows up as a hex difference.
    return B({0x03, 0x00}) +                                                           // LE16 count
           B({0x00, 0x01}) + Z("North") + B({0x00, 0x00, 0x20, 0x05, 0, 0, 0, 0}) +     // 2-5
           B({0x00, 0x02}) + Z("Dock") + B({0x00, 0x01, 0x10, 0x01, 10, 0, 0, 7}) +     // by IP
           B({0x00, 0x03}) + Z("Both") + B({0x01, 0x02, 0x00, 0x01, 0x00, 0x02});      // group
}

CBZMsg MessageTo(std::uint16_t number, std::uint32_t marqueeGroup)
{
    CBZMsg message;
    message.number = number;
    message.marqueeGroup = marqueeGroup;
    return message;
}

TEST(MarqueeGroups, TheFileIsACountAndTheRecords)
{
    // FileBytes returns an optional, so a list that cannot be written gives no bytes at all
    // instead of a partial file.
    const std::optional<QByteArray> bytes = Plant().FileBytes();
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->toHex(' '), PlantFile().toHex(' '));
    // An empty list still writes its two-byte count of zero; value_or("x") makes a refused write
    // show up as a mismatch rather than crash the test.
    EXPECT_EQ(CMarqueeGroups().FileBytes().value_or(QByteArray("x")).toHex(' '), B({0x00, 0x00}).toHex(' '));
}

TEST(MarqueeGroups, AFileReadsBackAsItsList)
{
    TestApplication test;
    // Starting from a list that already holds entry 9 shows that reading replaces the whole list
    // rather than adding to it.
    CMarqueeGroups list = ListOf({Marquee(9, "Old")});
    ASSERT_TRUE(list.ReadFileBytes(PlantFile(), QStringLiteral("plant.grp")));
    EXPECT_EQ(list, Plant());

    // A count of zero with no records is a valid file, and reading it empties the list.
    ASSERT_TRUE(list.ReadFileBytes(B({0x00, 0x00}), QStringLiteral("plant.grp")));
    EXPECT_TRUE(list.IsEmpty());
    // Reading a good file shows no message box.
    EXPECT_TRUE(test.Ui().ShownTexts().isEmpty());
}

TEST(MarqueeGroups, FilesThatDoNotHoldTheirRecordsAreRefusedAndChangeNothing)
{
    // A single well-formed record, which each case below cuts, pads or pairs with a wrong count.
    const QByteArray one = B({0x00, 0x01}) + Z("A") + B({0x00, 0x00, 0x10, 0x01, 0, 0, 0, 0});
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"no bytes", QByteArray()},
        {"half a count", B({0x01})},
        {"count of one, no record", B({0x01, 0x00})},
        {"count above the records", B({0x02, 0x00}) + one},
        {"count of 65535", B({0xFF, 0xFF}) + one},
        {"record cut short", B({0x01, 0x00}) + one.chopped(1)},
        {"bytes after the records", B({0x01, 0x00}) + one + B({0x00})},
        {"count below the records", B({0x00, 0x00}) + one},
        {"damaged record", B({0x01, 0x00, 0x00, 0x01}) + Z("A") + B({0x07})},
    };
    // Each case gets a fresh TestApplication, so the shown texts checked belong only to that case.
    for (const auto& c : cases) {
        TestApplication test;
        CMarqueeGroups list = Plant();
        // The error text holds the file name exactly as it was passed in, path included.
        EXPECT_FALSE(list.ReadFileBytes(c.bytes, QStringLiteral("/p/plant.grp"))) << c.what;
        // A refused read leaves the list untouched, with nothing half-applied.
        EXPECT_EQ(list, Plant()) << c.what;
        EXPECT_EQ(test.Ui().ShownTexts(), QStringList{QStringLiteral("Error M19: Unable to open /p/plant.grp file.")})
            << c.what;
    }
}

TEST(MarqueeGroups, SaveAndLoadUseTheProjectsGrpFile)
{
    TestApplication test;
    // Save is given the project's path and writes a .grp file beside it: here plant.klq leads to
    // plant.grp in the same folder.
    const QString project = test.Path(QStringLiteral("plant.klq"));
    ASSERT_TRUE(Plant().Save(project));
    EXPECT_EQ(ReadWholeFile(test.Path(QStringLiteral("plant.grp"))).toHex(' '), PlantFile().toHex(' '));

    CMarqueeGroups list;
    // Load also takes the project's path and finds the .grp file from it.
    ASSERT_TRUE(list.Load(project));
    EXPECT_EQ(list, Plant());
    EXPECT_TRUE(test.Ui().ShownTexts().isEmpty());
}

TEST(MarqueeGroups, AProjectWithoutAGrpFileLoadsAnEmptyList)
{
    TestApplication test;
    CMarqueeGroups list = Plant();
    // When no .grp file exists, Load succeeds and clears the list, so entries from another project
    // do not linger.
    ASSERT_TRUE(list.Load(test.Path(QStringLiteral("older.klq"))));
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_TRUE(test.Ui().ShownTexts().isEmpty());
}

TEST(MarqueeGroups, ADamagedGrpFileIsReportedAndTheListKept)
{
    TestApplication test;
    const QString grp = test.Path(QStringLiteral("plant.grp"));
    // The count says five records but none follow, so the read must fail.
    WriteWholeFile(grp, B({0x05, 0x00}));
    CMarqueeGroups list = Plant();
    EXPECT_FALSE(list.Load(test.Path(QStringLiteral("plant.klq"))));
    EXPECT_EQ(list, Plant());
    // The error names the .grp file, not the project file Load was given.
    EXPECT_EQ(test.Ui().ShownTexts(), QStringList{QStringLiteral("Error M19: Unable to open %1 file.").arg(grp)});
}

TEST(MarqueeGroups, AFailedSaveLeavesThePreviousFile)
{
    TestApplication test;
    const QString project = test.Path(QStringLiteral("plant.klq"));
    const QString grp = test.Path(QStringLiteral("plant.grp"));
    WriteWholeFile(grp, PlantFile());

    // A name of characters the record cannot hold stops the save before the file is touched.
    CMarqueeGroups unwritable = ListOf({Marquee(1, "x")});
    // Replace puts in the name without the dialog's checks, which is how such a name reaches Save.
    unwritable.Replace(CMarqueeComGroup::Marquee(1, QStringLiteral("\u4e2d"), CMarqueeComInfo()));
    EXPECT_FALSE(unwritable.Save(project));
    // The old file is byte for byte the same, so the write was never begun.
    EXPECT_EQ(ReadWholeFile(grp).toHex(' '), PlantFile().toHex(' '));
    EXPECT_EQ(test.Ui().ShownTexts(), QStringList{QStringLiteral("Error M19: Unable to open %1 file.").arg(grp)});

    // A folder that is not there cannot be written to.
    test.Ui().Clear();
    const QString nowhere = test.Path(QStringLiteral("missing/plant.klq"));
    EXPECT_FALSE(Plant().Save(nowhere));
    EXPECT_EQ(test.Ui().ShownTexts(),
              QStringList{QStringLiteral("Error M19: Unable to open %1 file.").arg(test.Path(QStringLiteral("missing/plant.grp")))});
}

TEST(MarqueeGroups, NormalizingGivesAnEmptyListItsMaster)
{
    CMarqueeGroups list;
    // Normalize returns true only when it changed the list; here it adds "Master" at group 1, unit
    // 1.
    EXPECT_TRUE(list.Normalize());
    EXPECT_EQ(list, ListOf({Marquee(1, "Master", CMarqueeComInfo::ByGroupAndUnit(1, 1))}));
    // A second call finds nothing to change, so Normalize can run each time a project opens.
    EXPECT_FALSE(list.Normalize());
}

TEST(MarqueeGroups, NormalizingMovesIpMarqueesToGroupOneUnitOne)
{
    CMarqueeComInfo dock = CMarqueeComInfo::ByIp({10, 0, 0, 7});
    dock.group = 4;
    dock.unit = 9;
    CMarqueeGroups list = ListOf({Marquee(1, "North", CMarqueeComInfo::ByGroupAndUnit(2, 5)), Marquee(2, "Dock", dock),
                                  Group(3, "Both", {1, 2})});
    // The IP marquee is switched to addressing by group and unit, set to 1-1, while the marquee
    // that already used group and unit and the group entry stay as they were.
    EXPECT_TRUE(list.Normalize());
    // Only byIp, group and unit change; the stored IP bytes are expected to remain.
    dock.byIp = false;
    dock.group = 1;
    dock.unit = 1;
    EXPECT_EQ(list, ListOf({Marquee(1, "North", CMarqueeComInfo::ByGroupAndUnit(2, 5)), Marquee(2, "Dock", dock),
                            Group(3, "Both", {1, 2})}));
    EXPECT_EQ(list.Entries()[1].address.Text(), QStringLiteral("1-1"));
    EXPECT_FALSE(list.Normalize());
}

// NextIdentifier gives one past the highest identifier in use; if that is past 0xFFFF, it gives
// the lowest free identifier above zero, and it never gives 0.
TEST(MarqueeGroups, NewEntriesGetAnIdentifierNoOtherHas)
{
    const struct {
        const char* what;
        CMarqueeGroups list;
        std::optional<std::uint16_t> next;
    } cases[] = {
        {"empty list", CMarqueeGroups(), 1},
        {"one past the highest", ListOf({Marquee(9, "a"), Marquee(3, "b")}), 10},
        {"a file's identifier 0", ListOf({Marquee(0, "a")}), 1},
        {"highest taken: lowest free", ListOf({Marquee(0xFFFF, "a"), Marquee(1, "b"), Marquee(2, "c")}), 3},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.list.NextIdentifier(), c.next) << c.what;
        CMarqueeGroups list = c.list;
        // AddNew ignores the identifier the entry brings (500 here) and gives it the chosen one,
        // returning that identifier.
        EXPECT_EQ(list.AddNew(Marquee(500, "new")), c.next) << c.what;
        EXPECT_EQ(list.Entries().back().identifier, c.next) << c.what;
    }

    CMarqueeGroups full;
    // Identifiers 1 through 0xFFFF take every allowed value, so no identifier remains.
    for (std::uint32_t identifier = 1; identifier <= 0xFFFF; ++identifier)
        full.Append(Marquee(std::uint16_t(identifier), "m"));
    EXPECT_FALSE(full.NextIdentifier());
    // With no identifier free, AddNew refuses and the list stays at 65535 entries.
    EXPECT_FALSE(full.AddNew(Marquee(0, "one too many")));
    EXPECT_EQ(full.Count(), 0xFFFF);
}

TEST(MarqueeGroups, ReplaceFindsTheEntryByIdentifier)
{
    CMarqueeGroups list = Plant();
    // Replace finds the entry by identifier and keeps its place, so the order stays 1, 2, 3.
    EXPECT_TRUE(list.Replace(Marquee(2, "Dock East", CMarqueeComInfo::ByGroupAndUnit(4, 4))));
    EXPECT_EQ(list.Find(2)->name, QStringLiteral("Dock East"));
    EXPECT_EQ(Identifiers(list), (std::vector<std::uint16_t>{1, 2, 3}));
    // An unknown identifier is refused and nothing is added.
    EXPECT_FALSE(list.Replace(Marquee(4, "Nobody")));
    EXPECT_EQ(list.Count(), 3);
}

TEST(MarqueeGroups, TheAddressColumnOfAGroupListsItsMembersNames)
{
    const CMarqueeGroups list = Plant();
    EXPECT_EQ(list.AddressText(list.Entries()[0]), QStringLiteral("2-5"));
    EXPECT_EQ(list.AddressText(list.Entries()[1]), QStringLiteral("10.0.0.7"));
    // A group's address is its members' names in member order, joined by "; ", so AddressText
    // needs the whole list and not just the entry.
    EXPECT_EQ(list.AddressText(list.Entries()[2]), QStringLiteral("North; Dock"));

    // Names maps every identifier, groups included, to its name, and a message's marqueeGroup is
    // looked up in that map for display.
    const QHash<std::uint32_t, QString> names = list.Names();
    EXPECT_EQ(names, (QHash<std::uint32_t, QString>{{1, QStringLiteral("North")},
                                                    {2, QStringLiteral("Dock")},
                                                    {3, QStringLiteral("Both")}}));
    EXPECT_EQ(MessageTo(5, 3).MarqueeGroupText(names), QStringLiteral("Both"));
}

TEST(MarqueeGroups, MarqueeEntriesAreCheckedInTheDialogsOrder)
{
    // A valid group-and-unit address, so the cases that use it test only the name.
    const CMarqueeComInfo good = CMarqueeComInfo::ByGroupAndUnit(1, 7);
    const struct {
        const char* what;
        const char* name;
        CMarqueeComInfo address;
        std::optional<std::uint16_t> edited;
        Field field;
        const char* shown;
    } cases[] = {
        {"fine", "South", good, std::nullopt, Field::NONE, nullptr},
        {"empty name", "", CMarqueeComInfo::ByIp({0, 0, 0, 0}), std::nullopt, Field::NAME, "Name cannot be empty!"},
        {"IP 0.0.0.0", "South", CMarqueeComInfo::ByIp({0, 0, 0, 0}), std::nullopt, Field::IP_ADDRESS,
         "Invalid IP Address!"},
        {"IP fine", "South", CMarqueeComInfo::ByIp({0, 0, 0, 1}), std::nullopt, Field::NONE, nullptr},
        {"unit 0", "South", CMarqueeComInfo::ByGroupAndUnit(1, 0), std::nullopt, Field::NONE, nullptr},
        {"unit 4095", "South", CMarqueeComInfo::ByGroupAndUnit(1, 4095), std::nullopt, Field::NONE, nullptr},
        {"unit 4096", "North", CMarqueeComInfo::ByGroupAndUnit(1, 4096), std::nullopt, Field::UNIT,
         "Unit Number is out of range"},
        {"name of another, other case", "nORTH", good, std::nullopt, Field::NAME,
         "'nORTH' is already in use.\nPlease specify another name!"},
        {"name of a group", "BOTH", good, 1, Field::NAME, "'BOTH' is already in use.\nPlease specify another name!"},
        {"own name when edited", "north", good, 1, Field::NONE, nullptr},
        {"another's name when edited", "Dock", good, 1, Field::NAME,
         "'Dock' is already in use.\nPlease specify another name!"},
        // The group file could not be saved with such a name.
        {"name beyond Latin-1", "Hall \xe2\x82\xac", good, std::nullopt, Field::NAME,
         "'Hall \xe2\x82\xac' holds characters the marquee cannot show.\nPlease specify another name!"},
        {"Latin-1 name", "K\xc3\xbchlhaus", good, std::nullopt, Field::NONE, nullptr},
    };
    const CMarqueeGroups list = Plant();
    for (const auto& c : cases) {
        TestApplication test;
        // Starts at MEMBERS, which a marquee check never reports, so the test shows that
        // CheckMarqueeEntry writes NONE on success.
        Field field = Field::MEMBERS;
        // Returns true exactly when no message was shown; the field names the first input that
        // failed.
        EXPECT_EQ(list.CheckMarqueeEntry(QString::fromUtf8(c.name), c.address, c.edited, &field), c.shown == nullptr)
            << c.what;
        EXPECT_EQ(field, c.field) << c.what;
        EXPECT_EQ(test.Ui().ShownTexts(), c.shown ? QStringList{QString::fromUtf8(c.shown)} : QStringList()) << c.what;
        // Every refusal is shown as a warning box.
        for (const auto& shown : test.Ui().Shown())
            EXPECT_EQ(shown.type, MessageBoxType::IconWarning) << c.what;
    }
}

TEST(MarqueeGroups, GroupEntriesAreCheckedInTheDialogsOrder)
{
    const struct {
        const char* what;
        const char* name;
        std::vector<std::uint16_t> members;
        std::optional<std::uint16_t> edited;
        Field field;
        const char* shown;
    } cases[] = {
        {"fine", "Yard", {1}, std::nullopt, Field::NONE, nullptr},
        {"empty name", "", {}, std::nullopt, Field::NAME, "Marquee Group Name cannot be empty!"},
        {"no members", "Yard", {}, std::nullopt, Field::MEMBERS, "There are no IPs to put into this Marquee Group!"},
        {"name of a marquee", "DOCK", {1}, std::nullopt, Field::NAME,
         "'DOCK' is already in use.\nPlease specify another name!"},
        {"own name when edited", "both", {1}, 3, Field::NONE, nullptr},
        {"another's name when edited", "North", {2}, 3, Field::NAME,
         "'North' is already in use.\nPlease specify another name!"},
        // A record counts its members in one byte.
        {"256 members", "Yard", std::vector<std::uint16_t>(256, 1), std::nullopt, Field::MEMBERS,
         "A Marquee Group can hold at most 255 Marquees."},
        {"255 members", "Yard", std::vector<std::uint16_t>(255, 1), std::nullopt, Field::NONE, nullptr},
        {"name beyond Latin-1", "Hof \xe2\x82\xac", {1}, std::nullopt, Field::NAME,
         "'Hof \xe2\x82\xac' holds characters the marquee cannot show.\nPlease specify another name!"},
    };
    const CMarqueeGroups list = Plant();
    for (const auto& c : cases) {
        TestApplication test;
        // Starts at UNIT, which a group check never reports, so success must set the field to
        // NONE.
        Field field = Field::UNIT;
        EXPECT_EQ(list.CheckGroupEntry(QString::fromUtf8(c.name), c.members, c.edited, &field), c.shown == nullptr)
            << c.what;
        EXPECT_EQ(field, c.field) << c.what;
        EXPECT_EQ(test.Ui().ShownTexts(), c.shown ? QStringList{QString::fromUtf8(c.shown)} : QStringList()) << c.what;
    }
}

// Shares Plant() with every delete test, together with an ordinary message list and a power-up
// message list, both empty unless a test adds to them.
class MarqueeGroupsDeleteTest : public ::testing::Test {
protected:
    TestApplication m_test;
    CMarqueeGroups m_list = Plant();
    CBZMsgList m_messages;
    CBZMsgList m_powerUp;

    // DeleteEntries asks once, then checks each selected entry, and returns how many entries it
    // removed; ondrel turns on the rule that the last marquee stays.
    int Delete(std::vector<std::uint16_t> selected, bool ondrel = false)
    {
        return m_list.DeleteEntries(selected, m_messages, m_powerUp, ondrel);
    }
};

TEST_F(MarqueeGroupsDeleteTest, NothingSelectedIsSaid)
{
    // An empty selection shows a notice and asks nothing.
    EXPECT_EQ(Delete({}), 0);
    EXPECT_EQ(m_list, Plant());
    EXPECT_EQ(m_test.Ui().ShownTexts(), QStringList{QStringLiteral("No items selected to delete!")});
}

TEST_F(MarqueeGroupsDeleteTest, TheUserIsAskedFirstAndNoKeepsEverything)
{
    // The question says "item" for one selection and gives the count for more; a No answer ends
    // the call with nothing removed.
    m_test.Ui().QueueAnswers({MessageBoxButton::No, MessageBoxButton::No});
    EXPECT_EQ(Delete({3}), 0);
    EXPECT_EQ(Delete({3, 1}), 0);
    EXPECT_EQ(m_list, Plant());
    EXPECT_EQ(m_test.Ui().ShownTexts(),
              (QStringList{QStringLiteral("Are you sure you wanted to delete the selected item?"),
                           QStringLiteral("Are you sure you want to delete the 2 seleted items?")}));
    for (const auto& shown : m_test.Ui().Shown())
        EXPECT_EQ(shown.type, MessageBoxType::YesNo | MessageBoxType::IconQuestion);
}

TEST_F(MarqueeGroupsDeleteTest, YesDeletesAnUnusedEntry)
{
    m_test.Ui().QueueAnswers({MessageBoxButton::Yes});
    EXPECT_EQ(Delete({3}), 1);
    EXPECT_EQ(Identifiers(m_list), (std::vector<std::uint16_t>{1, 2}));
}

TEST_F(MarqueeGroupsDeleteTest, EntriesInUseStayAndTheReasonIsGiven)
{
    // Group 3 is used by two messages, but only the first one, 12, is given as its reason.
    ASSERT_TRUE(m_messages.Add(MessageTo(12, 3)));
    ASSERT_TRUE(m_messages.Add(MessageTo(14, 3)));
    ASSERT_TRUE(m_powerUp.Add(MessageTo(4, 2)));
    m_test.Ui().QueueAnswers({MessageBoxButton::Yes});
    // All three stay: Both is used by a message, North belongs to Both (which stays), and Dock is
    // used by a power-up message; the reason for Both is shown first, although 1 was selected
    // first.
    EXPECT_EQ(Delete({1, 2, 3}), 0);
    EXPECT_EQ(m_list, Plant());
    EXPECT_EQ(m_test.Ui().ShownTexts(),
              (QStringList{
                  QStringLiteral("Are you sure you want to delete the 3 seleted items?"),
                  QStringLiteral("Can not delete Marquee Group \"Both\" \nReason: Messgae # 12 contains this Marquee Group."),
                  QStringLiteral("Can not delete Marquee \"North\" \nReason: Marquee Group \"Both\" contains this Marquee."),
                  QStringLiteral("Can not delete Marquee \"Dock\" \nReason: Power-Up Messgae # 4 contains this Marquee."),
              }));
}

TEST_F(MarqueeGroupsDeleteTest, AMessageBlocksBeforeAGroupDoes)
{
    ASSERT_TRUE(m_messages.Add(MessageTo(7, 1)));
    m_test.Ui().QueueAnswers({MessageBoxButton::Yes});
    EXPECT_EQ(Delete({1}), 0);
    // Message 7 names North directly, and that reason is given instead of North's membership in
    // Both; value(1) skips the question shown first.
    EXPECT_EQ(m_test.Ui().ShownTexts().value(1),
              QStringLiteral("Can not delete Marquee \"North\" \nReason: Messgae # 7 contains this Marquee."));
}

TEST_F(MarqueeGroupsDeleteTest, AGroupDeletedWithItsMembersFreesThem)
{
    m_test.Ui().QueueAnswers({MessageBoxButton::Yes});
    // Removing Both in the same call frees North, so both go and only the question is shown.
    EXPECT_EQ(Delete({1, 3}), 2);
    EXPECT_EQ(Identifiers(m_list), (std::vector<std::uint16_t>{2}));
    EXPECT_EQ(m_test.Ui().ShownTexts().size(), 1);
}

TEST_F(MarqueeGroupsDeleteTest, OndrelMarqueesKeepTheirLastEntry)
{
    m_list = ListOf({Marquee(1, "North"), Marquee(2, "Dock")});
    m_test.Ui().QueueAnswers({MessageBoxButton::Yes, MessageBoxButton::Yes});
    // With ondrel set, entries are removed until one marquee is left; the next is refused with a
    // notice, so one of the two goes.
    EXPECT_EQ(Delete({1, 2}, true), 1);
    EXPECT_EQ(Identifiers(m_list), (std::vector<std::uint16_t>{2}));
    // With one marquee left, a further delete is refused after the question.
    EXPECT_EQ(Delete({2}, true), 0);
    EXPECT_EQ(Identifiers(m_list), (std::vector<std::uint16_t>{2}));
    EXPECT_EQ(m_test.Ui().ShownTexts(),
              (QStringList{QStringLiteral("Are you sure you want to delete the 2 seleted items?"),
                           QStringLiteral("Atleast one Marquee has to be defined!"),
                           QStringLiteral("Are you sure you wanted to delete the selected item?"),
                           QStringLiteral("Atleast one Marquee has to be defined!")}));

    // Other families may empty the list; opening the project brings "Master" back.
    m_test.Ui().QueueAnswers({MessageBoxButton::Yes});
    // Without ondrel the last marquee may go and the list becomes empty.
    EXPECT_EQ(Delete({2}, false), 1);
    EXPECT_TRUE(m_list.IsEmpty());
}

}  // namespace
