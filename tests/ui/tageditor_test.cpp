// The tag database editor and its entry, list and expression dialogs.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "messages/bzmsg.h"
#include "messages/bzmsglist.h"
#include "tags/compiledexpressiontext.h"
#include "tags/tagdatabase.h"
#include "testsupport.h"
#include "ui/main/editorshell.h"
#include "ui/main/mainframe.h"
#include "ui/tags/expressiondlg.h"
#include "ui/tags/expressionricheditctrl.h"
#include "ui/tags/tagdatabasedialog.h"
#include "ui/tags/tagdialogcommands.h"
#include "ui/tags/tagdetailsentrydlg.h"
#include "ui/tags/tagtablemodel.h"

namespace {

// Tests for the tag editing dialogs: the single-tag entry dialog's validation, the database list
// dialog's duplicate, delete, replace, filter and sort commands, the entry page's data-type
// change, the expression dialog's compile, check and colouring, a PLC address checked through a
// driver, and the main window commands that open these dialogs. The fixture seeds the
// application's database with four tags. Each dialog edits either a database copy passed in
// through TagEditContext or, for CTagDatabaseDialog, its own Copy(), which reaches the project
// only on OK. CScriptedUserInteraction records every text shown, and the Yes/No answers queued on
// it are used up in order, one per question.
CTagList Tag(std::uint32_t index, const QString& name, TAG_DATA_TYPE type, std::uint32_t useCount = 0)
{
    CTagList tag;
    tag.index = index;
    tag.name = name;
    tag.dataType = type;
    tag.tagType = TAG_TYPE_INTERNAL;
    tag.useCount = useCount;
    // ASCII string tags get 2 characters, the smallest valid even count under rule T06, so a
    // helper-made string tag passes validation.
    tag.numberOfCharacters = type == ASCII_STRING ? 2 : 0;
    return tag;
}

// Shared by the entry case table and the search-and-replace test, which appends it after its own
// prefix.
const QString kTooLong = QStringLiteral("Tag name exceeds maximum 40 character limit.");
const QString kT06 = QStringLiteral("Error T06:  Number of Characters must be even and valid range is 2 to 40.");

class TagEditorTest : public ::testing::Test {
protected:
    // Tags are appended in this order, so rows 0 to 3 are T, LEVEL, RUNNING and SPARE. Only
    // RUNNING has a nonzero use count, which several delete tests rely on.
    TagEditorTest()
    {
        Tags().Append(Tag(1, QStringLiteral("T"), UNSIGNED_INT_16));
        Tags().Append(Tag(2, QStringLiteral("LEVEL"), UNSIGNED_INT_16));
        Tags().Append(Tag(3, QStringLiteral("RUNNING"), DISCRETE, 1));
        Tags().Append(Tag(4, QStringLiteral("SPARE"), SIGNED_INT_32));
    }
    CCorvelMarqueeApp& App() { return m_test.App(); }
    CTagDatabase& Tags() { return App().Tags(); }
    CScriptedUserInteraction& Ui() { return m_test.Ui(); }
    // A message triggered by LEVEL, with limits 1000 and 60000.
    void AddLevelMessage()
    {
        CBZMsg message;
        message.number = 7;
        message.triggerTag = 2;
        message.lowLimit = {0xE8, 0x03, 0, 0};
        message.highLimit = {0x60, 0xEA, 0, 0};
        ASSERT_TRUE(App().Messages().Add(message));
    }
    // Wraps the given database, so a dialog built from it edits that database and not the
    // project's.
    TagEditContext Context(CTagDatabase& tags) { return TagEditContext{tags}; }

    // Owns the application and the scripted user interaction that App() and Ui() return.
    TestApplication m_test;
};

TEST_F(TagEditorTest, EntryRefusesWhatTheRulesRefuseInTheirOrder)
{
    struct Case {
        const char* what;
        QString name;
        TAG_DATA_TYPE type;
        int characters;
        bool initial;
        QString initialText;
        QString message;  // empty: accepted
    };
    // Each refused case trips exactly one rule. The expected text is the single message shown, so
    // the table also fixes which rule is checked first.
    const std::vector<Case> cases = {
        {"40 characters", QString(40, u'N'), UNSIGNED_INT_16, 0, false, {}, {}},
        {"41 characters", QString(41, u'N'), UNSIGNED_INT_16, 0, false, {}, kTooLong},
        {"empty", QStringLiteral("   "), UNSIGNED_INT_16, 0, false, {},
         QStringLiteral("Error T03:  Tag name cannot be empty.")},
        {"name taken in another case", QStringLiteral("level"), UNSIGNED_INT_16, 0, false, {},
         QStringLiteral("Error T01:  Tag name already exists.")},
        {"ASCII 3", QStringLiteral("S3"), ASCII_STRING, 3, false, {}, kT06},
        {"ASCII 40", QStringLiteral("S40"), ASCII_STRING, 40, false, {}, {}},
        {"ASCII 42", QStringLiteral("S42"), ASCII_STRING, 42, false, {}, kT06},
        {"ASCII 0", QStringLiteral("S0"), ASCII_STRING, 0, false, {}, kT06},
        {"string longer than its tag", QStringLiteral("S4"), ASCII_STRING, 4, true, QStringLiteral("ABCDE"),
         QStringLiteral("Number of characters in 'Initial Value' is greater than '4 Characters'")},
        {"value outside the type", QStringLiteral("B"), SIGNED_INT_8, 0, true, QStringLiteral("200"),
         QStringLiteral("Initial Value is not valid with selected datatype.")},
        {"valid value", QStringLiteral("B"), SIGNED_INT_8, 0, true, QStringLiteral("-5"), {}},
    };
    // A fresh copy and a cleared interaction for each case keep refusals from leaking into later
    // cases. A refused case is then checked by comparing the copy with the project database.
    for (const Case& test : cases) {
        CTagDatabase copy = Tags();
        Ui().Clear();
        CTagEntryDialog dialog(Context(copy));
        dialog.SetName(test.name);
        dialog.SetDataType(test.type);
        // Zero characters is passed for non-string types. The "ASCII 0" case shows that only
        // string tags check this value.
        dialog.SetNumberOfCharacters(test.characters);
        // The third argument sets the retentive flag, as the byte-image test shows.
        dialog.SetInitialValue(test.initial, test.initialText, true);
        dialog.accept();
        if (test.message.isEmpty()) {
            EXPECT_EQ(dialog.result(), QDialog::Accepted) << test.what;
            EXPECT_TRUE(Ui().ShownTexts().isEmpty()) << test.what << Ui().ShownTexts().join(u'|').toStdString();
            // An accepted tag is appended after the four seeded tags and takes index 5, the next
            // index after 1 to 4.
            ASSERT_EQ(copy.Size(), 5) << test.what;
            const CTagList& added = copy.Tags().back();
            EXPECT_EQ(added.index, 5u) << test.what;
            EXPECT_EQ(added.name, test.name) << test.what;
        } else {
            EXPECT_NE(dialog.result(), QDialog::Accepted) << test.what;
            EXPECT_EQ(Ui().ShownTexts(), QStringList{test.message}) << test.what;
            EXPECT_EQ(copy, Tags()) << test.what;
        }
    }
}

TEST_F(TagEditorTest, AnInitialValueIsStoredAsItsByteImage)
{
    CTagDatabase copy = Tags();
    CTagEntryDialog dialog(Context(copy));
    dialog.SetName(QStringLiteral("B"));
    dialog.SetDataType(SIGNED_INT_16);
    dialog.SetInitialValue(true, QStringLiteral("-2"), true);
    // Commit stores without going through accept(), so the test reads the stored bytes directly.
    ASSERT_TRUE(dialog.Commit());
    const CTagList& added = copy.Tags().back();
    EXPECT_TRUE(added.hasInitialValue);
    EXPECT_TRUE(added.retentive);
    // The value -2 of a 16-bit signed tag is stored as its two's-complement bytes, low byte first,
    // padded to four bytes.
    EXPECT_EQ(added.initialValue, (ValueBytes{0xFE, 0xFF, 0, 0}));
}

TEST_F(TagEditorTest, TheIndexLimitStopsANewTag)
{
    CTagDatabase copy = Tags();
    // With index 29999 in use, the next index would be past the limit, so the dialog refuses the
    // new name before any other check.
    copy.Append(Tag(29999, QStringLiteral("LAST"), DISCRETE));
    CTagEntryDialog dialog(Context(copy));
    dialog.SetName(QStringLiteral("ONE MORE"));
    dialog.accept();
    EXPECT_EQ(Ui().ShownTexts(), QStringList{QStringLiteral("Error T11: Tag index limit reached; unable to create a new tag.")});
    EXPECT_EQ(copy.Size(), 5);
}

TEST_F(TagEditorTest, InitialValuesThatNoLongerFitAreRefused)
{
    CTagDatabase copy;
    // 16 380 four-byte values with their 3 header bytes fill the block to 65 522 of 65 530 bytes.
    for (std::uint32_t index = 1; index <= 9361; ++index) {
        CTagList tag = Tag(index, QStringLiteral("V%1").arg(index), UNSIGNED_INT_32);
        tag.hasInitialValue = true;
        copy.Append(tag);
    }
    // The filled block still fits with no extra bytes, so the refusal below comes from the new
    // tag's own four-byte initial value.
    ASSERT_TRUE(copy.InitialValuesFit(0));
    CTagEntryDialog dialog(Context(copy));
    dialog.SetName(QStringLiteral("EXTRA"));
    dialog.SetDataType(UNSIGNED_INT_32);
    // Not retentive here, so only the initial value itself is checked against the block.
    dialog.SetInitialValue(true, QStringLiteral("1"), false);
    dialog.accept();
    EXPECT_EQ(Ui().ShownTexts(), QStringList{QStringLiteral("Cannot accomodate tag initial values.")});
    EXPECT_EQ(copy.Size(), 9361);
}

TEST_F(TagEditorTest, DuplicatingTThreeTimesMakesT1ToT3WithFreshIndexes)
{
    // Gives T a use count and category, to show that copies do not inherit either.
    Tags().Replace(0, [&] {
        CTagList tag = Tags().Tags()[0];
        tag.useCount = 4;
        tag.category = 2;
        return tag;
    }());
    const CTagDatabase before = Tags();
    CTagDatabaseDialog dialog(App());
    dialog.SelectRows({0});
    // Copies are named from the source with a suffix "_1", "_2", ... and take indexes 5, 6, 7
    // after the highest in use. The data type is kept, and use count and category are reset.
    dialog.DuplicateSelected(3);
    const CTagDatabase& copy = dialog.Copy();
    ASSERT_EQ(copy.Size(), 7);
    for (int k = 1; k <= 3; ++k) {
        const CTagList* made = copy.FindTagByName(QStringLiteral("T_%1").arg(k));
        ASSERT_NE(made, nullptr) << k;
        EXPECT_EQ(made->index, std::uint32_t(4 + k));
        EXPECT_EQ(made->useCount, 0u);
        EXPECT_EQ(made->category, 0u);
        EXPECT_EQ(made->dataType, UNSIGNED_INT_16);
    }
    EXPECT_TRUE(Ui().ShownTexts().isEmpty());
    // Duplication changes only the dialog's copy. The project database is untouched until OK.
    EXPECT_EQ(Tags(), before);

    // Again: T_1..T_3 are taken, so every copy is skipped and the user is told.
    dialog.SelectRows({0});
    // Each suffixed name now exists, so no copy is made. The user gets one summary message, not
    // one per skipped copy.
    dialog.DuplicateSelected(3);
    EXPECT_EQ(dialog.Copy().Size(), 7);
    ASSERT_EQ(Ui().ShownTexts().size(), 1);
    EXPECT_TRUE(Ui().ShownTexts()[0].startsWith(QStringLiteral("Some tag(s) are not added")));
}

TEST_F(TagEditorTest, DuplicationStopsBeforeTheIndexLimit)
{
    // With 29998 in use only index 29999 remains, so one of the five requested copies is made and
    // the dialog stops there.
    Tags().Append(Tag(29998, QStringLiteral("HIGH"), DISCRETE));
    CTagDatabaseDialog dialog(App());
    dialog.SelectRows({0});
    dialog.DuplicateSelected(5);
    EXPECT_EQ(dialog.Copy().Size(), 6);
    EXPECT_EQ(Ui().ShownTexts(), QStringList{QStringLiteral("Maximum limit reached.")});
}

TEST_F(TagEditorTest, DeleteUnusedNeverDeletesAUsedTag)
{
    // A zero use count alone does not make a tag unused. Being a message trigger keeps LEVEL.
    AddLevelMessage();  // LEVEL: use count 0, yet a message's trigger
    CTagList expression = Tag(5, QStringLiteral("SUM"), UNSIGNED_INT_16, 0);
    expression.tagType = TAG_TYPE_EXPRESSION;
    // SPARE has use count 0, but an expression's operand words refer to it, so it survives. SUM,
    // which nothing uses, and T are deleted.
    expression.operandWords = {TOKEN_TAG, 4};  // uses SPARE
    Tags().Append(expression);
    CTagDatabaseDialog dialog(App());
    Ui().QueueAnswers({MessageBoxButton::Yes});
    dialog.DeleteUnused();
    QStringList names;
    for (const CTagList& tag : dialog.Copy().Tags())
        names.append(tag.name);
    EXPECT_EQ(names, (QStringList{QStringLiteral("LEVEL"), QStringLiteral("RUNNING"), QStringLiteral("SPARE")}));
    EXPECT_EQ(Ui().ShownTexts(), QStringList{QStringLiteral("Do you want to delete all unused tag(s)?")});

    // SPARE lost its only user with SUM.
    Ui().Clear();
    Ui().QueueAnswers({MessageBoxButton::No});
    // SUM is gone, so SPARE now counts as unused. The No answer leaves it in place.
    dialog.DeleteUnused();
    EXPECT_EQ(dialog.Copy().Size(), 3);
    Ui().Clear();
    dialog.Copy().RemoveAt(dialog.Copy().PositionOfIndex(4));
    // Only LEVEL (message trigger) and RUNNING (use count 1) remain. Both are used, so the dialog
    // reports that and asks nothing.
    dialog.DeleteUnused();
    EXPECT_EQ(Ui().ShownTexts(), QStringList{QStringLiteral("There are no unused tags in the tag database.")});
    EXPECT_EQ(dialog.Copy().Size(), 2);
}

TEST_F(TagEditorTest, DeleteSelectedKeepsUsedTagsAndAsksToGoOn)
{
    AddLevelMessage();
    CTagDatabaseDialog dialog(App());
    dialog.SelectRows({1});
    Ui().QueueAnswers({MessageBoxButton::Yes});
    // A single used tag yields one confirmation and then the T14 refusal, with nothing deleted.
    dialog.DeleteSelected();
    EXPECT_EQ(dialog.Copy().Size(), 4);
    EXPECT_EQ(Ui().ShownTexts(), (QStringList{QStringLiteral("Do you want to delete selected tag(s)?"),
                                              QStringLiteral("Error T14: LEVEL is associated with a message. Unable to delete.")}));
    Ui().Clear();
    // LEVEL and RUNNING are used; No at the first stops before SPARE.
    dialog.SelectRows({1, 2, 3});
    // The first answer confirms the deletion, the second is the go-on question at LEVEL. No there
    // ends the run before SPARE is reached.
    Ui().QueueAnswers({MessageBoxButton::Yes, MessageBoxButton::No});
    dialog.DeleteSelected();
    EXPECT_EQ(dialog.Copy().Size(), 4);
    Ui().Clear();
    // Confirm, go on past LEVEL, go on past RUNNING. Only SPARE, the one unused selection, is
    // deleted.
    Ui().QueueAnswers({MessageBoxButton::Yes, MessageBoxButton::Yes, MessageBoxButton::Yes});
    dialog.DeleteSelected();
    ASSERT_EQ(dialog.Copy().Size(), 3);
    EXPECT_EQ(dialog.Copy().FindTagByName(QStringLiteral("SPARE")), nullptr);
}

TEST_F(TagEditorTest, CancelLeavesTheProjectsDatabaseUntouched)
{
    const CTagDatabase before = Tags();
    CTagDatabaseDialog dialog(App());
    dialog.SelectRows({0});
    dialog.DuplicateSelected(2);
    dialog.SelectRows({1, 2});
    dialog.ReplaceInSelected(QStringLiteral("E"), QStringLiteral("X"), true);
    // -1 is a sentinel: if reject() is declined, the result keeps this value, which shows the
    // dialog was not closed.
    dialog.setResult(-1);
    Ui().QueueAnswers({MessageBoxButton::No});
    // Duplicating and replacing made the copy differ, so closing asks first.
    dialog.reject();
    EXPECT_EQ(dialog.result(), -1);
    EXPECT_EQ(Ui().ShownTexts(), QStringList{QStringLiteral("You would loose all the modifications done.\nDo you want to continue?")});
    Ui().QueueAnswers({MessageBoxButton::Yes});
    dialog.reject();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(Tags(), before);
    // A confirmed cancel discards the copy and leaves the modified flag unset.
    EXPECT_FALSE(App().TagsModified);
}

TEST_F(TagEditorTest, OkHandsTheCopyBack)
{
    CTagDatabaseDialog dialog(App());
    dialog.SelectRows({0});
    dialog.DuplicateSelected(1);
    // OK replaces the project database with the copy and marks the tags modified.
    dialog.accept();
    EXPECT_EQ(Tags().Size(), 5);
    EXPECT_NE(Tags().FindTagByName(QStringLiteral("T_1")), nullptr);
    EXPECT_TRUE(App().TagsModified);
}

TEST_F(TagEditorTest, ADataTypeChangeAdjustsTheLimitsOfTheMessagesThatUseTheTag)
{
    AddLevelMessage();
    CTagDatabaseDialog dialog(App());
    {
        // Declined: the tag keeps its type.
        std::unique_ptr<CTagDetailsEntryDlg> page = dialog.MakeEntryPage(false);
        // Row 1 is LEVEL, the trigger of message 7, so changing its type asks before changing the
        // message limits.
        page->StartEditRow(1);
        page->SetDataType(SIGNED_INT_8);
        Ui().QueueAnswers({MessageBoxButton::No});
        // Declining makes Apply fail and leaves the copy's type as it was.
        EXPECT_FALSE(page->Apply());
        EXPECT_EQ(dialog.Copy().FindTagByIndex(2)->dataType, UNSIGNED_INT_16);
    }
    std::unique_ptr<CTagDetailsEntryDlg> page = dialog.MakeEntryPage(false);
    page->StartEditRow(1);
    page->SetDataType(SIGNED_INT_8);
    Ui().Clear();
    Ui().QueueAnswers({MessageBoxButton::Yes});
    ASSERT_TRUE(page->Apply());
    ASSERT_EQ(Ui().ShownTexts().size(), 1);
    // The shown text is a warning about the messages that use the tag, not a question, so only the
    // one queued Yes is used.
    EXPECT_TRUE(Ui().ShownTexts()[0].startsWith(QStringLiteral("Warning................Warning")));
    EXPECT_EQ(dialog.Copy().FindTagByIndex(2)->dataType, SIGNED_INT_8);
    // Nothing reaches the messages before the list's OK.
    ASSERT_TRUE(App().Messages().FindByNumber(7));
    EXPECT_EQ(App().Messages().Messages().begin()->lowLimit, (ValueBytes{0xE8, 0x03, 0, 0}));
    page.reset();
    // On OK the message limits are adjusted. 1000 and 60000 lie outside the signed 8-bit range,
    // and both limits end up with the same byte image.
    dialog.accept();
    const CBZMsg& message = *App().Messages().Messages().begin();
    EXPECT_EQ(message.lowLimit, (ValueBytes{0x7F, 0, 0, 0}));
    EXPECT_EQ(message.highLimit, (ValueBytes{0x7F, 0, 0, 0}));
    EXPECT_TRUE(App().MessagesModified);
    EXPECT_EQ(Tags().FindTagByIndex(2)->dataType, SIGNED_INT_8);
}

TEST_F(TagEditorTest, ClosingTheEntryPageWithChangesAsks)
{
    CTagDatabase copy = Tags();
    // The page walks through the listed rows of the given copy. Its edits go straight into that
    // copy when committed.
    CTagDetailsEntryDlg page(TagEditContext{copy}, {0, 1, 2, 3});
    page.StartEditRow(0);
    page.SetName(QStringLiteral("RENAMED"));
    page.setResult(-1);
    Ui().QueueAnswers({MessageBoxButton::No});
    // The uncommitted rename makes closing ask. No keeps the page open, so the -1 sentinel
    // survives.
    page.reject();
    EXPECT_EQ(page.result(), -1);
    EXPECT_EQ(Ui().ShownTexts(), QStringList{QStringLiteral("You have pressed Close button.\nYou will loose all the "
                                                            "modifications done to the current tag.\nDo you want to continue?")});
    // Next() commits the pending rename before moving on, so a later close has nothing to lose and
    // asks nothing.
    EXPECT_TRUE(page.Next());  // moving on commits
    EXPECT_NE(copy.FindTagByName(QStringLiteral("RENAMED")), nullptr);
    Ui().Clear();
    page.reject();
    EXPECT_TRUE(Ui().ShownTexts().isEmpty());
}

TEST_F(TagEditorTest, SearchAndReplaceReportsNamesItCannotTake)
{
    CTagDatabaseDialog dialog(App());
    dialog.SelectRows({0, 1, 2, 3});
    // T -> LEVEL collides; SPARE has no T; RUNNING/LEVEL hold no "T" either.
    dialog.ReplaceInSelected(QStringLiteral("T"), QStringLiteral("LEVEL"), true);
    EXPECT_EQ(Ui().ShownTexts(),
              QStringList{QStringLiteral("1.  Text \"T\" could not be replaced in tag \"T\". Error T01:  Tag name already exists.")});
    Ui().Clear();
    dialog.SelectRows({1});
    dialog.ReplaceInSelected(QStringLiteral("LEVEL"), QString(41, u'L'), true);
    EXPECT_EQ(Ui().ShownTexts(),
              QStringList{QStringLiteral("1.  Text \"LEVEL\" could not be replaced in tag \"LEVEL\". ") + kTooLong});
    Ui().Clear();
    dialog.SelectRows({1, 3});
    // With false, the lower-case "e" matches the capital E letters, so LEVEL becomes L_V_L and
    // SPARE becomes SPAR_ with no message.
    dialog.ReplaceInSelected(QStringLiteral("e"), QStringLiteral("_"), false);
    EXPECT_TRUE(Ui().ShownTexts().isEmpty());
    EXPECT_NE(dialog.Copy().FindTagByName(QStringLiteral("L_V_L")), nullptr);
    EXPECT_NE(dialog.Copy().FindTagByName(QStringLiteral("SPAR_")), nullptr);
}

TEST_F(TagEditorTest, TheListFiltersAndSorts)
{
    CTagDatabaseDialog dialog(App());
    CTagTableModel& model = dialog.Model();
    EXPECT_EQ(model.rowCount(), 4);
    // Only RUNNING contains an N, so the filter keeps one row even though the case differs.
    dialog.SetFilterText(QStringLiteral("n"));
    ASSERT_EQ(model.rowCount(), 1);
    EXPECT_EQ(model.index(0, 0).data().toString(), QStringLiteral("RUNNING"));
    dialog.SetFilterText(QString());
    // Sorting works on the filtered-off view; the filter was cleared first so all four rows take
    // part.
    model.sort(CTagTableModel::NameColumn, Qt::DescendingOrder);
    QStringList names;
    for (int row = 0; row < model.rowCount(); ++row)
        names.append(model.index(row, 0).data().toString());
    EXPECT_EQ(names, (QStringList{QStringLiteral("T"), QStringLiteral("SPARE"), QStringLiteral("RUNNING"),
                                  QStringLiteral("LEVEL")}));
    EXPECT_EQ(model.headerData(CTagTableModel::AddressColumn, Qt::Horizontal, Qt::DisplayRole).toString(),
              QStringLiteral("ADDRESS/EXP"));
    // Row 0 after the descending sort is T, an internal, non-retentive tag.
    EXPECT_EQ(model.index(0, CTagTableModel::TagTypeColumn).data().toString(), QStringLiteral("INTERNAL"));
    EXPECT_EQ(model.index(0, CTagTableModel::RetentiveColumn).data().toString(), QStringLiteral("NO"));
}

TEST_F(TagEditorTest, TheDeleteKeyDeletesTheSelectedTags)
{
    CTagDatabaseDialog dialog(App());
    // The key press reaches the table only in a shown, active window, so the test waits for
    // activation before giving the table focus.
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    auto* table = dialog.findChild<QTableView*>(QStringLiteral("tagTable"));
    ASSERT_NE(table, nullptr);
    table->setFocus();
    dialog.SelectRows({3});
    Ui().QueueAnswers({MessageBoxButton::Yes});
    // The Delete key runs the same path as DeleteSelected: one confirmation, then SPARE, which is
    // unused, is removed.
    QTest::keyClick(table, Qt::Key_Delete);
    EXPECT_EQ(Ui().ShownTexts(), QStringList{QStringLiteral("Do you want to delete selected tag(s)?")});
    EXPECT_EQ(dialog.Copy().FindTagByName(QStringLiteral("SPARE")), nullptr);
    EXPECT_EQ(dialog.Copy().Size(), 3);
}

TEST_F(TagEditorTest, TagNameAsAddressShowsPlcTagsByTheirAddress)
{
    CTagList plc = Tag(9, QStringLiteral("PUMP"), DISCRETE);
    plc.tagType = TAG_TYPE_PLC;
    plc.address = QStringLiteral("000017");
    // The third argument asks for addresses in place of names. Only PLC tags have one; the
    // internal tag T below still shows its name.
    EXPECT_EQ(CTagTableModel::CellText(plc, CTagTableModel::NameColumn, true), QStringLiteral("000017"));
    EXPECT_EQ(CTagTableModel::CellText(plc, CTagTableModel::NameColumn, false), QStringLiteral("PUMP"));
    EXPECT_EQ(CTagTableModel::CellText(Tags().Tags()[0], CTagTableModel::NameColumn, true), QStringLiteral("T"));
}

TEST_F(TagEditorTest, AnExpressionTypedCheckedAndSavedCompilesToTheToolsWords)
{
    Tags().Append(Tag(10, QStringLiteral("A"), UNSIGNED_INT_16));
    Tags().Append(Tag(11, QStringLiteral("B"), UNSIGNED_INT_16));
    Tags().Append(Tag(12, QStringLiteral("W"), UNSIGNED_INT_16));
    CTagDatabase copy = Tags();
    CExpressionDlg expression(copy);
    expression.SetText(QStringLiteral("A + B * 2"));
    expression.SetNoWriteTag(false);
    expression.SetWriteTag(12);
    // Check compiles the text. On failure the shown texts are printed to explain it.
    ASSERT_TRUE(expression.Check()) << Ui().ShownTexts().join(u'|').toStdString();
    // W A B 2 * + store, end: every word most significant byte first.
    const QByteArray expected = QByteArray::fromHex("001a000c 001a000a 001a000b 001b0002 0008 000a 0019 0000");
    // The compiled text is the postfix words in spaced hex, then a line naming each token.
    // CompiledExpressionTokens resolves tag indexes against the same database.
    EXPECT_EQ(expression.CompiledText(),
              QStringLiteral("postfix: ") + QString::fromLatin1(expected.toHex(' ')) + QStringLiteral("\ntokens: ") +
                  CompiledExpressionTokens(expected, copy));
    EXPECT_EQ(CompiledExpressionTokens(expected, copy), QStringLiteral("<W> <A> <B> 2 * + STORE END"));
    expression.accept();
    ASSERT_EQ(expression.result(), QDialog::Accepted);

    CTagEntryDialog entry(TagEditContext{copy});
    entry.SetName(QStringLiteral("CALC"));
    entry.SetTagType(TAG_TYPE_EXPRESSION);
    // The entry dialog takes the expression dialog's results as they are; Commit then stores the
    // compiled words on the new tag.
    entry.SetExpression(expression.ExpressionText(), expression.OperandWords(), expression.NoWriteTag(),
                        expression.WriteTagIndex());
    ASSERT_TRUE(entry.Commit()) << Ui().ShownTexts().join(u'|').toStdString();
    const CTagList* saved = copy.FindTagByName(QStringLiteral("CALC"));
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->compiledExpression, expected);
    EXPECT_EQ(saved->expressionText, QStringLiteral("A + B * 2"));
    EXPECT_EQ(saved->writeTagIndex, 12u);
    EXPECT_FALSE(saved->noWriteTag);

    // Opened again, the dialog shows the same expression.
    CExpressionDlg again(copy);
    again.SetDefinedTag(*saved);
    // The text is rebuilt from the stored operand words and the write-tag settings, not read back
    // from expressionText.
    again.SetExpression(saved->operandWords, saved->noWriteTag, saved->writeTagIndex);
    EXPECT_EQ(again.ExpressionText(), QStringLiteral("A + B * 2"));
}

TEST_F(TagEditorTest, CheckMarksThePlaceOfTheFault)
{
    Tags().Append(Tag(10, QStringLiteral("A"), UNSIGNED_INT_16));
    struct Case {
        QString text;
        QString message;
        qsizetype start, length;
    };
    // Start and length give the span the dialog highlights. For example, "4294967296" starts at 4
    // and is 10 characters long; it is one more than the largest unsigned 32-bit value.
    const std::vector<Case> cases = {
        {QStringLiteral("A + * 2"), QStringLiteral("Expression syntax is incorrect."), 4, 1},
        {QStringLiteral("A + NOPE"), QStringLiteral("Error E09: Illegal token: tag name \" NOPE \" not found"), 4, 4},
        {QStringLiteral("(A + 2"), QStringLiteral("Unbalanced parentheses."), 0, 1},
        {QStringLiteral("A + 4294967296"), QStringLiteral("Error E02: Illegal Token: Token \" 4294967296 \" value exceeds max allowed value"), 4, 10},
        {QStringLiteral("A @ 2"), QStringLiteral("Error E01: Illegal Token \"@\" is found"), 2, 1},
        {QStringLiteral("?"), QStringLiteral("Please select write tag as you have selected accumulator in expression"), 0, 1},
    };
    for (const Case& test : cases) {
        Ui().Clear();
        CExpressionDlg dialog(Tags());
        // With no write tag chosen, "?" (the accumulator) is refused, which the last case checks.
        dialog.SetNoWriteTag(true);
        dialog.SetText(test.text);
        EXPECT_FALSE(dialog.Check()) << test.text.toStdString();
        EXPECT_EQ(Ui().ShownTexts(), QStringList{test.message}) << test.text.toStdString();
        const auto* edit = dialog.findChild<CExpressionRichEditCtrl*>();
        ASSERT_NE(edit, nullptr);
        // Each failed check leaves exactly one extra selection on the edit, which marks the fault.
        ASSERT_EQ(edit->extraSelections().size(), 1) << test.text.toStdString();
        const QTextCursor mark = edit->extraSelections()[0].cursor;
        EXPECT_EQ(mark.selectionStart(), test.start) << test.text.toStdString();
        EXPECT_EQ(mark.selectionEnd() - mark.selectionStart(), test.length) << test.text.toStdString();
    }
}

TEST_F(TagEditorTest, TheEditColoursTagNamesAndKeywords)
{
    // A name containing a space is written in square brackets in the expression, and the whole
    // bracketed run is coloured as one tag name.
    Tags().Append(Tag(10, QStringLiteral("LINE 1"), UNSIGNED_INT_16));
    CExpressionRichEditCtrl edit;
    edit.SetDatabase(&Tags());
    edit.setPlainText(QStringLiteral("if [LINE 1] > 2 then LEVEL else 0 endif"));
    const ExpressionRuns runs = edit.Runs();
    std::vector<ExpressionRunKind> kinds;
    for (const ExpressionRun& run : runs)
        kinds.push_back(run.kind);
    using K = ExpressionRunKind;
    EXPECT_EQ(kinds, (std::vector<K>{K::Keyword, K::Plain, K::TagName, K::Plain, K::Keyword, K::Plain, K::TagName,
                                     K::Plain, K::Keyword, K::Plain, K::Keyword}));
    // The runs cover the text exactly, with nothing dropped or added, so their lengths add up to
    // the plain text.
    EXPECT_EQ(RunsText(runs).size(), edit.toPlainText().size());
    QTextCursor cursor(edit.document());
    cursor.setPosition(6);
    EXPECT_EQ(cursor.charFormat().foreground().color(), QColor(Qt::red));
    cursor.setPosition(1);
    EXPECT_EQ(cursor.charFormat().foreground().color(), QColor(Qt::blue));
}

TEST_F(TagEditorTest, TheHelpListKeepsItsOrder)
{
    const QStringList entries = ExpressionHelpEntries();
    // The count and the first, 18th and last entries pin the list's order.
    ASSERT_EQ(entries.size(), 26);
    EXPECT_EQ(entries.front(), QStringLiteral("$ [ Hex value delimiter ]"));
    EXPECT_EQ(entries[17], QStringLiteral("= [ Equal to condition]"));
    EXPECT_EQ(entries.back(), QStringLiteral("IF-THEN-ELSE-ENDIF"));
}

}  // namespace

namespace {

// A project on the built Modbus RTU driver, whose address controls the entry page hosts.
class TagEditorPlcTest : public ::testing::Test {
protected:
    TagEditorPlcTest()
    {
        // Drivers must be in the program folder before InitInstance, so that the project opened
        // next finds its PLC driver.
        InstallBuiltPlcDrivers(m_test.Path(QStringLiteral("program")));
        App().InitInstance({});
        m_open = App().OpenProjectFile(m_test.Path(QStringLiteral("documents/plant.vlx")), {0x10, 0x01});
    }
    ~TagEditorPlcTest() override
    {
        // Clears the three modified flags first, so CloseProject finds no pending changes left by
        // the test.
        App().MessagesModified = App().TagsModified = App().AttributesModified = false;
        App().CloseProject();
    }
    CCorvelMarqueeApp& App() { return m_test.App(); }
    CScriptedUserInteraction& Ui() { return m_test.Ui(); }

    TestApplication m_test;
    // Whether the project opened. Each test asserts it before using the driver.
    bool m_open = false;
};

TEST_F(TagEditorPlcTest, APlcTagTakesItsAddressThroughTheDriver)
{
    ASSERT_TRUE(m_open);
    CTagDatabaseDialog dialog(App());
    std::unique_ptr<CTagDetailsEntryDlg> page = dialog.MakeEntryPage(false);
    page->SetName(QStringLiteral("PUMP SPEED"));
    page->SetTagType(TAG_TYPE_PLC);
    // Choosing the PLC type makes the page host the driver's address edit.
    ASSERT_NE(page->findChild<QLineEdit*>(QStringLiteral("plcAddressEdit")), nullptr);
    page->SetAddress(QStringLiteral("nowhere"));
    // The driver rejects the address, Apply fails with T18, and the copy stays empty.
    EXPECT_FALSE(page->Apply());
    EXPECT_EQ(Ui().ShownTexts(), QStringList{QStringLiteral("Error T18: Address is not valid for either selected PLC.")});
    EXPECT_EQ(dialog.Copy().Size(), 0);

    Ui().Clear();
    page->SetAddress(QStringLiteral("400012"));
    ASSERT_TRUE(page->Apply()) << Ui().ShownTexts().join(u'|').toStdString();
    ASSERT_EQ(dialog.Copy().Size(), 1);
    const CTagList& tag = dialog.Copy().Tags()[0];
    EXPECT_EQ(tag.tagType, TAG_TYPE_PLC);
    EXPECT_EQ(tag.address, QStringLiteral("400012"));
    // A valid address also fills the driver's map data and the read-write I/O type.
    EXPECT_FALSE(tag.mapData.isEmpty());
    EXPECT_EQ(tag.ioType, IO_READ_WRITE);
    // The add page is fresh again for the next tag.
    EXPECT_FALSE(page->IsEditing());
    // The dialog was never accepted, so the project's own database is still empty.
    EXPECT_TRUE(App().Tags().IsEmpty());
}

}  // namespace

namespace {

// The main window's commands open the tag dialogs once these are installed.
TEST(TagDialogCommands, TheMainWindowOpensTheTagDialogs)
{
    TestApplication test;
    CEditorShell shell(test.App());
    CCorvelMarqueeApp& app = test.App();
    // The shell is attached before InitInstance and detached after closing the project.
    app.SetShell(&shell);
    ASSERT_TRUE(app.InitInstance({QStringLiteral("--nosplash")}));
    // Without this call the commands below would have no dialogs to open.
    InstallTagDialogs(shell, app);
    ASSERT_TRUE(app.OpenProjectFile(test.Path(QStringLiteral("documents/plant.vlx"))));
    // Command states are refreshed after the project opens, so the tag commands are enabled.
    shell.MainFrame()->UpdateCommands();
    struct Case {
        MainCommand command;
        const char* dialogClass;
    };
    for (const Case& test : {Case{MainCommand::TagDatabase, "CTagDatabaseDialog"},
                             Case{MainCommand::TagCrossReference, "CTagCrossReferenceDlg"},
                             Case{MainCommand::DefaultTagDatatype, "CTagDefaultDatatypeDlg"}}) {
        QAction& action = *shell.MainFrame()->Action(test.command);
        ASSERT_TRUE(action.isEnabled()) << test.dialogClass;
        QByteArray shown;
        // The zero-delay timer fires inside the modal loop that trigger() starts. It records the
        // dialog's class and rejects it so that trigger() returns. If no modal dialog appears,
        // shown stays empty and the check fails.
        QTimer::singleShot(0, [&shown] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                shown = modal->metaObject()->className();
                static_cast<QDialog*>(modal)->reject();
            }
        });
        action.trigger();
        EXPECT_EQ(shown, QByteArray(test.dialogClass));
    }
    app.CloseProject();
    app.SetShell(nullptr);
}

}  // namespace
