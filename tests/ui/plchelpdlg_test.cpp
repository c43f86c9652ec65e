// The PLC help window: what each driver tells, and where the window goes.
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTest>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextBrowser>
#include <gtest/gtest.h>

#include "app/corvelmarqueeapp.h"
#include "testsupport.h"
#include "ui/tags/plchelpdlg.h"

namespace {

TEST(PlcHelp, TheWindowGoesBesideItsParentAndStaysOnScreen)
{
    const QRect screen(0, 0, 1600, 1000);
    struct Case {
        const char* name;
        QRect parent;
        QSize size;
        QRect expected;
    };
    const Case cases[] = {
        {"room on the right", {100, 100, 600, 400}, {500, 600}, {708, 100, 500, 600}},
        {"room on the left only", {900, 50, 600, 400}, {500, 600}, {392, 50, 500, 600}},
        {"room on neither side", {200, 100, 1200, 400}, {500, 600}, {1100, 100, 500, 600}},
        {"low parent: moved up to fit", {100, 900, 300, 90}, {500, 600}, {408, 400, 500, 600}},
        {"taller than the screen", {100, 100, 300, 300}, {500, 1200}, {408, 0, 500, 1000}},
        {"parent above the screen", {100, -300, 300, 200}, {500, 600}, {408, 0, 500, 600}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QRect placed = PlaceBeside(c.parent, c.size, screen);
        EXPECT_EQ(placed, c.expected);
        EXPECT_TRUE(screen.contains(placed));
        if (c.parent.right() + 8 + c.size.width() <= screen.right()) {
            EXPECT_FALSE(placed.intersects(c.parent));
        }
    }
}

struct HelpCase {
    const char* name;
    PlcIdentifier plc;
    const char* example;     // an address of the syntax page
    const char* attributes;  // a part of the PLC attributes text
};

const HelpCase kDrivers[] = {
    {"Modbus RTU", {0x10, 0x01}, "400001.3", "Slave address"},
    {"DF1", {0x01, 0x01}, "T4:0.DN", "Error check"},
    {"ControlLogix", {0x01, 0x20}, "1>Program:MainProgram.Fill_Level", "192.168.1.10"},
    {"QZEther", {0x21, 0x01}, "1:40001.3", "QZEther nodes"},
};

TEST(PlcHelp, EachDriverShowsItsAddressSyntaxAndItsAttributes)
{
    for (const HelpCase& c : kDrivers) {
        SCOPED_TRACE(c.name);
        TestApplication test;
        InstallBuiltPlcDrivers(test.Path(QStringLiteral("program")));
        CCorvelMarqueeApp& app = test.App();
        app.InitInstance({});
        ASSERT_TRUE(app.OpenProjectFile(test.Path(QStringLiteral("documents/plant.vlx")), c.plc));
        QDialog parent;
        parent.setGeometry(100, 100, 400, 300);

        CPLCHelpDlg* help = ShowPlcHelp(app, 1, &parent);
        ASSERT_NE(help, nullptr);
        EXPECT_TRUE(help->isVisible());
        EXPECT_FALSE(help->isModal());
        EXPECT_EQ(help->windowTitle(), QStringLiteral("PLC Help - %1").arg(app.PlcDrivers().PlcName(1)));
        const QString page = help->findChild<QTextBrowser*>(QStringLiteral("addressHelp"))->toPlainText();
        EXPECT_TRUE(page.contains(QStringLiteral("Which address for which data type")));
        EXPECT_TRUE(page.contains(QString::fromUtf8(c.example))) << page.toStdString();
        EXPECT_FALSE(page.contains(u'|')) << "tables are drawn, not shown as Markdown";
        const auto* attributes = help->findChild<QPlainTextEdit*>(QStringLiteral("attributeText"));
        EXPECT_EQ(attributes->toPlainText(), app.PlcDrivers().HelpText(1));
        EXPECT_TRUE(attributes->toPlainText().contains(QString::fromUtf8(c.attributes)))
            << attributes->toPlainText().toStdString();
        EXPECT_FALSE(help->findChild<QGroupBox*>(QStringLiteral("attributeGroup"))->isHidden());

        // Asked again, the open window comes forward instead of a second one.
        EXPECT_EQ(ShowPlcHelp(app, 1, &parent), help);
        EXPECT_EQ(parent.findChildren<CPLCHelpDlg*>().size(), 1);
        // The window keeps copies: it outlives the driver.
        app.CloseProject();
        EXPECT_TRUE(help->findChild<QTextBrowser*>(QStringLiteral("addressHelp"))->toPlainText().contains(
            QString::fromUtf8(c.example)));
        EXPECT_EQ(ShowPlcHelp(app, 1, &parent), nullptr) << "no driver, no help";
        ClosePlcHelp(&parent);
        EXPECT_FALSE(help->isVisible());
    }
}

TEST(PlcHelp, TabLeavesTheTextsForTheCloseButton)
{
    CPLCHelpDlg help;
    help.SetHelp(1, QStringLiteral("Modbus RTU"), QStringLiteral("## Addresses"), true, QStringLiteral("Slave 1"));
    help.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&help));
    auto* page = help.findChild<QTextBrowser*>(QStringLiteral("addressHelp"));
    auto* attributes = help.findChild<QPlainTextEdit*>(QStringLiteral("attributeText"));
    page->setFocus();
    QTest::keyClick(page, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), attributes);
    QTest::keyClick(attributes, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(),
              help.findChild<QDialogButtonBox*>(QStringLiteral("buttons"))->button(QDialogButtonBox::Close));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(help.isVisible());
}

TEST(PlcHelp, APlcWithoutDriverHasNoHelpWindow)
{
    TestApplication test;
    InstallBuiltPlcDrivers(test.Path(QStringLiteral("program")));
    CCorvelMarqueeApp& app = test.App();
    app.InitInstance({});
    ASSERT_TRUE(app.OpenProjectFile(test.Path(QStringLiteral("documents/plant.vlx")), {0x10, 0x01}));
    QDialog parent;
    EXPECT_EQ(ShowPlcHelp(app, 2, &parent), nullptr);
    EXPECT_EQ(ShowPlcHelp(app, 3, &parent), nullptr);
    EXPECT_TRUE(parent.findChildren<CPLCHelpDlg*>().isEmpty());
    app.CloseProject();
}

}  // namespace
