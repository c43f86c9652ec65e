/*
 * Drives three message-editor dialogs against a test application whose tags are added in the
 * fixture constructor. The embedded-data dialog must build each kind of command from its fields
 * and produce the same command again after loading it. The non-printable character dialog accepts
 * only some hex entries, and the add-tag dialog applies the tag naming rules. Every refusal leaves
 * the dialog's result other than Accepted and shows exactly one text through the scripted UI.
 */
#include <QComboBox>
#include <QLineEdit>
#include <gtest/gtest.h>

#include "bytetestsupport.h"
#include "testsupport.h"
#include "ui/messages/addnewtagdlg.h"
#include "ui/messages/msgembeddatadlg.h"
#include "ui/messages/nonasciichardlg.h"

namespace {

// Builds an internal tag with the given index, Latin-1 name and data type.
CTagList Tag(std::uint32_t index, const char* name, TAG_DATA_TYPE type)
{
    CTagList tag;
    tag.index = index;
    tag.name = QString::fromLatin1(name);
    tag.dataType = type;
    tag.tagType = TAG_TYPE_INTERNAL;
    return tag;
}

class MsgEditorDialogsTest : public ::testing::Test {
protected:
    // The tags at indices 1, 0x0102 and 3 are the ones the test cases select by index and count
    // on.
    MsgEditorDialogsTest()
    {
        App().Tags().Append(Tag(1, "MOTOR_ON", DISCRETE));
        App().Tags().Append(Tag(0x0102, "LEVEL", UNSIGNED_INT_16));
        App().Tags().Append(Tag(3, "NAME", ASCII_STRING));
    }
    CCorvelMarqueeApp& App() { return m_test.App(); }
    CScriptedUserInteraction& Ui() { return m_test.Ui(); }

    // Owns the application and the scripted user interaction used by every test.
    TestApplication m_test;
};

// Commands written out by hand; the dialog builds each from its fields and reads each back.
TEST_F(MsgEditorDialogsTest, EveryKindOfEmbeddedDataBuildsItsCommand)
{
    using K = CMsgEmbedDataDlg;
    struct Case {
        const char* what;
        std::function<void(CMsgEmbedDataDlg&)> fill;
        QByteArray command;
    };
    // Each case names a kind, fills the dialog's fields, and gives the expected command bytes
    // written out in full.
    const std::vector<Case> cases = {
        {"discrete",
         [](K& d) {
             d.SetKind(K::Discrete);
             d.SelectTag(1);
             d.SetTexts(QStringLiteral("RUN"), QStringLiteral("STOP"));
         },
         B({27, 13, 5, 1, 0, 'R', 'U', 'N', 0, 'S', 'T', 'O', 'P', 0})},
        {"numeric",
         [](K& d) {
             d.SetKind(K::Numeric);
             d.SelectTag(0x0102);
             d.SetNumberFormat(3, 4, 1, 2);
         },
         B({27, 8, 6, 2, 1, 3, 4, 1, 2})},
        {"numeric autosize drops the fraction",
         [](K& d) {
             d.SetKind(K::Numeric);
             d.SelectTag(0x0102);
             d.SetNumberFormat(0, 0, 3, 1);
         },
         B({27, 8, 6, 2, 1, 0, 0, 0, 1})},
        {"string", [](K& d) { d.SetKind(K::String); }, B({27, 4, 7, 3, 0})},
        {"time",
         [](K& d) {
             d.SetKind(K::Time);
             d.SetFormatNumber(2);
         },
         B({27, 3, 8, 2})},
        {"date",
         [](K& d) {
             d.SetKind(K::Date);
             d.SetFormatNumber(3);
         },
         B({27, 3, 9, 3})},
        {"printer",
         [](K& d) {
             d.SetKind(K::Printer);
             d.SetStringText(QStringLiteral("PR"));
         },
         B({27, 5, 10, 'P', 'R', 0})},
        {"slave",
         [](K& d) {
             d.SetKind(K::Slave);
             d.SetStringText(QString(40, QLatin1Char('S')));
         },
         B({27, 43, 11}) + QByteArray(40, 'S') + B({0})},
    };
    // A fresh dialog is used per case, so no field carries over from the previous kind.
    for (const Case& test : cases) {
        CMsgEmbedDataDlg dialog(App().Tags());
        test.fill(dialog);
        dialog.accept();
        EXPECT_EQ(dialog.result(), QDialog::Accepted) << test.what;
        EXPECT_EQ(dialog.Command(), test.command) << test.what;
        // A second dialog loads the expected command and must rebuild it unchanged, which checks
        // that Load and BuildCommand agree.
        CMsgEmbedDataDlg again(App().Tags());
        again.Load(test.command);
        EXPECT_EQ(again.BuildCommand(), test.command) << test.what;
    }
    // No case may show any text.
    EXPECT_TRUE(Ui().ShownTexts().isEmpty());
}

TEST_F(MsgEditorDialogsTest, EmbeddedDataRefusals)
{
    CMsgEmbedDataDlg printer(App().Tags());
    printer.SetKind(CMsgEmbedDataDlg::Printer);
    // 41 characters is one over the 40-character limit that the refusal text states.
    printer.SetStringText(QString(41, QLatin1Char('P')));
    printer.accept();
    EXPECT_NE(printer.result(), QDialog::Accepted);
    EXPECT_EQ(Ui().ShownTexts(),
              QStringList{QStringLiteral("Length of current message = 41.\nLength of printer/slave string should not "
                                         "exceed 40 characters including the embed commands.")});

    Ui().Clear();
    // With the tag list empty, a numeric embed has no tag to select and is refused.
    App().Tags().Clear();
    CMsgEmbedDataDlg noTag(App().Tags());
    noTag.SetKind(CMsgEmbedDataDlg::Numeric);
    noTag.accept();
    EXPECT_NE(noTag.result(), QDialog::Accepted);
    EXPECT_EQ(Ui().ShownTexts(), QStringList{QStringLiteral("Select a tag for the embedded data.")});
}

TEST_F(MsgEditorDialogsTest, NonPrintableCharacterTakesOnlyBytesOneToThirtyOne)
{
    struct Case {
        const char* typed;
        std::optional<int> byte;
    };
    // The text is read as hex: "07", "1f" and "1" give 7, 31 and 1. "00", "20", "1B" and an empty
    // entry are refused with the same message.
    for (const Case& test : {Case{"07", 7}, Case{"1f", 31}, Case{"1", 1}, Case{"00", std::nullopt},
                             Case{"20", std::nullopt}, Case{"1B", std::nullopt}, Case{"", std::nullopt}}) {
        Ui().Clear();
        CNonAsciiCharDlg dialog;
        dialog.SetValueText(QString::fromLatin1(test.typed));
        dialog.accept();
        EXPECT_EQ(dialog.result() == QDialog::Accepted, test.byte.has_value()) << test.typed;
        if (test.byte) {
            EXPECT_EQ(dialog.Character(), *test.byte) << test.typed;
            EXPECT_TRUE(Ui().ShownTexts().isEmpty()) << test.typed;
        } else {
            EXPECT_EQ(Ui().ShownTexts(), QStringList{QStringLiteral("Not a valid Non-Printable ASCII character.")})
                << test.typed;
        }
    }
}

TEST_F(MsgEditorDialogsTest, AddNewTagFollowsTheTagRules)
{
    struct Case {
        QString name;
        QString message;
    };
    // Two spaces count as an empty name, 41 characters exceed the limit, and "level" is refused as
    // a duplicate of LEVEL whatever its case.
    const std::vector<Case> refused = {
        {QStringLiteral("  "), QStringLiteral("Error T03:  Tag name cannot be empty.")},
        {QString(41, QLatin1Char('N')), QStringLiteral("Tag name exceeds maximum 40 character limit.")},
        {QStringLiteral("level"), QStringLiteral("Error T01:  Tag name already exists.")},
    };
    for (const Case& test : refused) {
        Ui().Clear();
        CAddNewTagDlg dialog(App());
        dialog.SetName(test.name);
        dialog.accept();
        EXPECT_NE(dialog.result(), QDialog::Accepted) << test.name.toStdString();
        EXPECT_EQ(Ui().ShownTexts(), QStringList{test.message});
        // Each refused name leaves the three fixture tags untouched.
        EXPECT_EQ(App().Tags().Size(), 3);
    }
    CAddNewTagDlg dialog(App());
    dialog.SetName(QString(40, QLatin1Char('N')));
    dialog.SetDataTypeRow(SIGNED_INT_16);
    dialog.accept();
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    // The new tag gets 0x0103, one past 0x0102, the largest index among the fixture tags.
    EXPECT_EQ(dialog.AddedIndex(), 0x0103u);
    const CTagList* added = App().Tags().FindTagByIndex(0x0103);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->dataType, SIGNED_INT_16);
    EXPECT_EQ(added->tagType, TAG_TYPE_INTERNAL);
    // Adding a tag marks the tag list modified.
    EXPECT_TRUE(App().TagsModified);
}

}  // namespace
