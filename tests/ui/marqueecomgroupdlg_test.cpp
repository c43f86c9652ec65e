// "Marquee Database...": the name and address rules of the marquee and group
// dialogs, deletion and what blocks it, a new group from the selection, and
// OK and Cancel.
#include <QApplication>
#include <QComboBox>
#include <QTimer>
#include <QLineEdit>
#include <QRadioButton>
#include <QTreeView>
#include <gtest/gtest.h>

#include "marqueetransferfixture.h"
#include "ui/project/addeditipdlg.h"
#include "ui/project/addeditipgroupdlg.h"
#include "ui/project/marqueecomgroupdlg.h"

namespace {

// Looks up a descendant widget by object name. If it is absent, a non-fatal failure naming the
// widget is recorded and the null result is still returned.
template <typename T>
T* Child(const QWidget& parent, const char* name)
{
    T* child = parent.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
}

// What a person types into the marquee dialog.
struct MarqueeInput {
    QString name;
    bool byIp = false;
    QString ip;
    // One-based group number. Fill turns it into a combo index, so group 1 picks index 0 and group
    // 3 picks index 2.
    int group = 1;
    // Unit text used when a case gives none; the by-IP cases keep this "1".
    QString unit = QStringLiteral("1");
};

// Every control is set whichever radio button is checked, so each case describes the whole form,
// including the IP edit and the group and unit fields.
void Fill(QDialog& dialog, const MarqueeInput& input)
{
    Child<QLineEdit>(dialog, "nameEdit")->setText(input.name);
    Child<QRadioButton>(dialog, input.byIp ? "byIpRadio" : "byGroupRadio")->setChecked(true);
    Child<QLineEdit>(dialog, "ipEdit")->setText(input.ip);
    Child<QComboBox>(dialog, "groupCombo")->setCurrentIndex(input.group - 1);
    Child<QLineEdit>(dialog, "unitEdit")->setText(input.unit);
}

class MarqueeDatabaseTest : public ::testing::Test {
protected:
    MarqueeDatabaseTest()
    {
        App().SetDeviceType(kOndrel);
        App().Groups().Normalize();  // "Master" at 1-1
        // Master's identifier is kept because the deletion and OK tests select it directly.
        m_master = App().Groups().Entries()[0].identifier;
        // Two more marquees, at units 2 and 3 of group 1, give the list three entries. That is the
        // count the refusal cases compare against.
        m_line2 = Add(QStringLiteral("Line 2"), 1, 2);
        m_line3 = Add(QStringLiteral("Line 3"), 1, 3);
        // Drops any message boxes recorded during setup, so each test sees only the ones it
        // causes.
        m_test.Ui().Clear();
    }
    CCorvelMarqueeApp& App() { return m_test.App(); }
    QStringList Shown() { return m_test.Ui().ShownTexts(); }
    // Adds a marquee by group and unit with identifier 0 and returns the identifier the list
    // assigns. AddNew's result is dereferenced directly, so setup relies on it yielding one.
    std::uint16_t Add(const QString& name, int group, int unit)
    {
        return *App().Groups().AddNew(
            CMarqueeComGroup::Marquee(0, name, CMarqueeComInfo::ByGroupAndUnit(group, unit)));
    }
    // Names come out in list order, so comparing them also checks the order of the entries.
    QStringList Names(const CMarqueeGroups& groups)
    {
        QStringList names;
        for (const CMarqueeComGroup& entry : groups.Entries())
            names << entry.name;
        return names;
    }

    TestApplication m_test;
    std::uint16_t m_master = 0;
    std::uint16_t m_line2 = 0;
    std::uint16_t m_line3 = 0;
};

TEST_F(MarqueeDatabaseTest, TheListShowsNamesAndAddresses)
{
    App().Groups().AddNew(CMarqueeComGroup::Group(0, QStringLiteral("Hall"), {m_line2, m_line3}));
    CMarqueeComGroupDlg dialog(App());
    const QAbstractItemModel* model = Child<QTreeView>(dialog, "entryList")->model();
    ASSERT_EQ(model->rowCount(), 4);
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Name"));
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Address"));
    EXPECT_EQ(model->index(1, 1).data().toString(), QStringLiteral("1-2"));
    EXPECT_EQ(model->index(3, 0).data().toString(), QStringLiteral("Hall"));
    EXPECT_EQ(model->index(3, 1).data().toString(), QStringLiteral("Line 2; Line 3"));
}

// Each refused entry keeps the dialog open with its message; the list is unchanged.
TEST_F(MarqueeDatabaseTest, MarqueeEntriesAreChecked)
{
    const struct {
        const char* what;
        MarqueeInput input;
        const char* message;  // empty: accepted
        // Object name of the field expected to hold focus after a refusal. It is null for accepted
        // cases, where it is never read.
        const char* focus;
    } cases[] = {
        {"empty name", {QString(), false, {}, 1, QStringLiteral("5")}, "Name cannot be empty!", "nameEdit"},
        {"zero IP", {QStringLiteral("Dock"), true, QStringLiteral("0.0.0.0")}, "Invalid IP Address!", "ipEdit"},
        {"blank IP", {QStringLiteral("Dock"), true, QString()}, "Invalid IP Address!", "ipEdit"},
        {"part of an IP", {QStringLiteral("Dock"), true, QStringLiteral("10.1")}, "Invalid IP Address!", "ipEdit"},
        {"unit 4096", {QStringLiteral("Dock"), false, {}, 2, QStringLiteral("4096")}, "Unit Number is out of range",
         "unitEdit"},
        {"name in another case", {QStringLiteral("line 2"), false, {}, 1, QStringLiteral("9")},
         "'line 2' is already in use.\nPlease specify another name!", "nameEdit"},
        {"unit 0", {QStringLiteral("Dock"), false, {}, 3, QStringLiteral("0")}, "", nullptr},
        {"by IP", {QStringLiteral("Dock"), true, QStringLiteral("10.1.2.3")}, "", nullptr},
    };
    // Each case opens a fresh dialog over the application's list. Nothing added in one case
    // carries into the next, and each accepted case starts from three entries.
    for (const auto& c : cases) {
        CMarqueeComGroupDlg dialog(App());
        std::optional<bool> accepted;
        QString focused;
        // The runner stands in for the modal loop. It fills the form, shows it, and calls accept,
        // which runs the dialog's checks. A refused entry stays open, so its result is not
        // Accepted and the focus set by the check can be read back.
        dialog.SetDialogRunner([&](QDialog& entry) {
            Fill(entry, c.input);
            entry.show();
            entry.accept();
            // Setting accepted also proves that AddMarquee actually invoked the runner.
            accepted = entry.result() == QDialog::Accepted;
            if (QWidget* focus = entry.focusWidget())
                focused = focus->objectName();
            return *accepted;
        });
        // Clears boxes shown by earlier cases so Shown holds only this case's message.
        m_test.Ui().Clear();
        dialog.AddMarquee();
        ASSERT_TRUE(accepted.has_value()) << c.what;
        // An empty message string marks a case that must be accepted, so only its first character
        // is tested.
        EXPECT_EQ(*accepted, *c.message == 0) << c.what;
        EXPECT_EQ(Shown(), *c.message ? QStringList{QString::fromLatin1(c.message)} : QStringList{}) << c.what;
        if (*c.message) {
            // Every refusal is reported in a warning-icon box.
            EXPECT_EQ(m_test.Ui().Shown().front().type, unsigned(MessageBoxType::IconWarning)) << c.what;
            EXPECT_EQ(focused, QString::fromLatin1(c.focus)) << c.what;
            EXPECT_EQ(dialog.Groups().Count(), 3) << c.what;
        } else {
            ASSERT_EQ(dialog.Groups().Count(), 4) << c.what;
            const CMarqueeComGroup& added = dialog.Groups().Entries().back();
            EXPECT_EQ(added.name, QStringLiteral("Dock"));
            // By-IP entries show their IP address. Others show group-unit, so group 3 with unit
            // "0" gives "3-0": unit 0 is allowed, while 4096 is out of range.
            EXPECT_EQ(added.address.Text(), c.input.byIp ? QStringLiteral("10.1.2.3") : QStringLiteral("3-0"));
            EXPECT_EQ(dialog.Selected(), std::vector<std::uint16_t>{added.identifier}) << "the new entry is selected";
        }
    }
}

TEST_F(MarqueeDatabaseTest, EditingKeepsItsOwnNameAndIdentifier)
{
    CMarqueeComGroupDlg dialog(App());
    dialog.Select({m_line2});
    QString title;
    dialog.SetDialogRunner([&](QDialog& entry) {
        // The title is captured to confirm that the entry dialog opened in edit mode.
        title = entry.windowTitle();
        // The own name in another case is no clash.
        Child<QLineEdit>(entry, "nameEdit")->setText(QStringLiteral("LINE 2"));
        Child<QLineEdit>(entry, "unitEdit")->setText(QStringLiteral("22"));
        entry.accept();
        return entry.result() == QDialog::Accepted;
    });
    dialog.EditSelected();
    EXPECT_EQ(title, QStringLiteral("Edit Marquee Address"));
    EXPECT_EQ(Shown(), QStringList{});
    const CMarqueeComGroup* edited = dialog.Groups().Find(m_line2);
    ASSERT_NE(edited, nullptr);
    EXPECT_EQ(edited->name, QStringLiteral("LINE 2"));
    EXPECT_EQ(edited->address.Text(), QStringLiteral("1-22"));
}

TEST_F(MarqueeDatabaseTest, GroupEntriesAreChecked)
{
    const struct {
        const char* what;
        QString name;
        std::vector<std::uint16_t> members;
        const char* message;
    } cases[] = {
        {"empty name", QString(), {1}, "Marquee Group Name cannot be empty!"},
        {"no members", QStringLiteral("Hall"), {}, "There are no IPs to put into this Marquee Group!"},
        {"name in use", QStringLiteral("MASTER"), {1}, "'MASTER' is already in use.\nPlease specify another name!"},
        {"good", QStringLiteral("Hall"), {1}, ""},
    };
    for (const auto& c : cases) {
        CMarqueeComGroupDlg dialog(App());
        // With nothing selected, the group's members come only from the case.
        dialog.Select({});
        std::optional<bool> accepted;
        dialog.SetDialogRunner([&](QDialog& entry) {
            // A reference dynamic_cast throws std::bad_cast if the runner receives another dialog
            // type, failing the test.
            auto& group = dynamic_cast<CAddEditIPGroupDlg&>(entry);
            Child<QLineEdit>(group, "nameEdit")->setText(c.name);
            for (const std::uint16_t member : c.members)
                group.SetMember(member == 1 ? m_line2 : member, true);
            group.accept();
            accepted = group.result() == QDialog::Accepted;
            return *accepted;
        });
        m_test.Ui().Clear();
        dialog.AddSelectedToNewGroup();
        ASSERT_TRUE(accepted.has_value());
        EXPECT_EQ(*accepted, *c.message == 0) << c.what;
        EXPECT_EQ(Shown(), *c.message ? QStringList{QString::fromLatin1(c.message)} : QStringList{}) << c.what;
        // A refusal leaves the three fixture entries; the accepted case adds Hall as a fourth.
        EXPECT_EQ(dialog.Groups().Count(), *c.message ? 3 : 4) << c.what;
    }
}

TEST_F(MarqueeDatabaseTest, SelectedMarqueesBecomeANewGroup)
{
    App().Groups().AddNew(CMarqueeComGroup::Group(0, QStringLiteral("Hall"), {m_line2}));
    CMarqueeComGroupDlg dialog(App());
    // Hall is read from the last entry, where AddNew placed it.
    const std::uint16_t hall = App().Groups().Entries().back().identifier;
    // A group in the selection is no member.
    dialog.Select({m_line2, m_line3, hall});
    std::vector<std::uint16_t> offered;
    QString title;
    dialog.SetDialogRunner([&](QDialog& entry) {
        auto& group = dynamic_cast<CAddEditIPGroupDlg&>(entry);
        title = group.windowTitle();
        // Members are read before the name is typed, recording exactly what the selection offered.
        offered = group.Members();
        Child<QLineEdit>(group, "nameEdit")->setText(QStringLiteral("East"));
        group.accept();
        return group.result() == QDialog::Accepted;
    });
    dialog.AddSelectedToNewGroup();
    EXPECT_EQ(title, QStringLiteral("Add Marquee Group"));
    // Hall is left out and the two marquees keep their selection order.
    EXPECT_EQ(offered, (std::vector<std::uint16_t>{m_line2, m_line3}));
    const CMarqueeComGroup& east = dialog.Groups().Entries().back();
    EXPECT_EQ(east.name, QStringLiteral("East"));
    EXPECT_EQ(east.members, (std::vector<std::uint16_t>{m_line2, m_line3}));
}

TEST_F(MarqueeDatabaseTest, DeletionIsBlockedByMessagesAndGroups)
{
    CBZMsg message;
    message.number = 12;
    message.marqueeGroup = m_line2;
    ASSERT_TRUE(App().Messages().Add(message));
    CBZMsg powerUp;
    powerUp.number = 4;
    powerUp.marqueeGroup = m_master;
    ASSERT_TRUE(App().PowerUpMessages().Add(powerUp));
    App().Groups().AddNew(CMarqueeComGroup::Group(0, QStringLiteral("Hall"), {m_line3}));
    const std::uint16_t hall = App().Groups().Entries().back().identifier;

    const struct {
        const char* what;
        std::vector<std::uint16_t> selected;
        QStringList shown;
        QStringList left;
    } cases[] = {
        {"nothing selected", {}, {"No items selected to delete!"}, {"Master", "Line 2", "Line 3", "Hall"}},
        {"a message's marquee",
         {m_line2},
         {"Are you sure you wanted to delete the selected item?",
          "Can not delete Marquee \"Line 2\" \nReason: Messgae # 12 contains this Marquee."},
         {"Master", "Line 2", "Line 3", "Hall"}},
        {"a power-up message's marquee",
         {m_master},
         {"Are you sure you wanted to delete the selected item?",
          "Can not delete Marquee \"Master\" \nReason: Power-Up Messgae # 4 contains this Marquee."},
         {"Master", "Line 2", "Line 3", "Hall"}},
        {"a group member",
         {m_line3},
         {"Are you sure you wanted to delete the selected item?",
          "Can not delete Marquee \"Line 3\" \nReason: Marquee Group \"Hall\" contains this Marquee."},
         {"Master", "Line 2", "Line 3", "Hall"}},
        {"the group with its member",
         {m_line3, hall},
         {"Are you sure you want to delete the 2 seleted items?"},
         {"Master", "Line 2"}},
    };
    for (const auto& c : cases) {
        CMarqueeComGroupDlg dialog(App());
        dialog.Select(c.selected);
        m_test.Ui().Clear();
        // One Yes answers the confirmation prompt.
        m_test.Ui().QueueAnswers({MessageBoxButton::Yes});
        dialog.DeleteSelected();
        EXPECT_EQ(Shown(), c.shown) << c.what;
        EXPECT_EQ(Names(dialog.Groups()), c.left) << c.what;
    }
}

TEST_F(MarqueeDatabaseTest, AnOndrelListKeepsItsLastMarquee)
{
    // Clearing and normalizing leaves the list with a single entry.
    App().Groups().Clear();
    App().Groups().Normalize();
    CMarqueeComGroupDlg dialog(App());
    dialog.Select({App().Groups().Entries()[0].identifier});
    m_test.Ui().QueueAnswers({MessageBoxButton::Yes});
    dialog.DeleteSelected();
    // The confirmation still appears before the refusal, and the only marquee stays.
    EXPECT_EQ(Shown(), (QStringList{"Are you sure you wanted to delete the selected item?",
                                    "Atleast one Marquee has to be defined!"}));
    EXPECT_EQ(dialog.Groups().Count(), 1);
}

TEST_F(MarqueeDatabaseTest, OkHandsTheListBackAndCancelDropsIt)
{
    for (const bool ok : {false, true}) {
        // The copy is taken each round. Cancel runs first, so the OK round starts from an
        // unchanged list.
        const CMarqueeGroups before = App().Groups();
        // RunMarqueeDatabase blocks in the dialog's modal loop. The steps are therefore queued on
        // a zero-delay timer and run once that loop processes events, acting on the active modal
        // widget.
        QTimer::singleShot(0, [this, ok] {
            auto* dialog = qobject_cast<CMarqueeComGroupDlg*>(QApplication::activeModalWidget());
            // A failed ASSERT here only returns from the lambda and leaves the dialog open.
            ASSERT_NE(dialog, nullptr);
            dialog->Select({m_line3});
            m_test.Ui().QueueAnswers({MessageBoxButton::Yes});
            dialog->DeleteSelected();
            ok ? dialog->accept() : dialog->reject();
        });
        RunMarqueeDatabase(App(), nullptr);
        if (!ok) {
            EXPECT_EQ(App().Groups(), before);
            // Cancel leaves the project unmarked as well as its list unchanged.
            EXPECT_FALSE(App().AttributesModified);
        } else {
            EXPECT_EQ(Names(App().Groups()), (QStringList{"Master", "Line 2"}));
            EXPECT_TRUE(App().AttributesModified) << "the project is marked changed";
        }
    }
}

}  // namespace
