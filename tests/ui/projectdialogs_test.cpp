// The main window runs "Project Attributes...", "Marquee Database...", the
// About box and "Help Topics..." once they are registered, each enabled by its
// command's own rule.
#include <QAction>
#include <QApplication>
#include <QTimer>
#include <gtest/gtest.h>

#include "testsupport.h"
#include "ui/main/aboutdlg.h"
#include "ui/main/editordialogs.h"
#include "ui/main/editorshell.h"
#include "ui/main/mainframe.h"
#include "ui/project/marqueecomgroupdlg.h"
#include "ui/project/projectattributessheet.h"

namespace {

// Fixture: the shell is handed to the app and the editor dialogs installed before InitInstance
// runs, so every registered command is in place when start-up ends; Ui().Clear() then drops
// whatever the start-up showed.
class ProjectDialogsTest : public ::testing::Test {
protected:
    ProjectDialogsTest() : m_shell(m_test.App())
    {
        App().SetShell(&m_shell);
        InstallEditorDialogs(m_shell, App());
        EXPECT_TRUE(App().InitInstance({QStringLiteral("--nosplash")}));
        m_test.Ui().Clear();
    }
    // The destructor body runs before any member is destroyed, and m_shell is destroyed before
    // m_test (reverse declaration order), so the app never keeps a pointer to a shell that is
    // gone.
    ~ProjectDialogsTest() override { App().SetShell(nullptr); }
    CCorvelMarqueeApp& App() { return m_test.App(); }
    QAction& Action(MainCommand id) { return *m_shell.MainFrame()->Action(id); }

    // Triggers the command and gives the class name of the modal dialog it opened (closed at once).
    QString OpenedBy(MainCommand id)
    {
        QString opened;
        // A zero-delay single shot fires only once an event loop runs, here the modal loop of the
        // dialog that trigger() opens; it reads that dialog's class name and closes it. If nothing
        // modal is up, opened stays empty and the comparison fails.
        QTimer::singleShot(0, [&opened] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                opened = QString::fromLatin1(modal->metaObject()->className());
                modal->close();
            }
        });
        Action(id).trigger();
        return opened;
    }

    TestApplication m_test;
    CEditorShell m_shell;
};

TEST_F(ProjectDialogsTest, TheCommandsAreRegisteredAndFollowTheirRules)
{
    // Each of the four commands must have a hook in the shell's command map.
    for (const MainCommand id :
         {MainCommand::ProjectAttributes, MainCommand::MarqueeDatabase, MainCommand::About, MainCommand::HelpTopics})
        EXPECT_TRUE(m_shell.Hooks().commands.count(id)) << int(id);
    // UpdateCommands recomputes every action's enabled state from its command's rule; isEnabled is
    // only meaningful after it.
    m_shell.MainFrame()->UpdateCommands();
    EXPECT_FALSE(Action(MainCommand::ProjectAttributes).isEnabled()) << "no project";
    EXPECT_TRUE(Action(MainCommand::About).isEnabled());

    ASSERT_TRUE(App().OpenProjectFile(m_test.Path(QStringLiteral("documents/plant.vlx"))));
    // With a project open and device type 14, Project Attributes becomes available while the
    // Marquee Database does not.
    App().SetDeviceType(14);
    m_shell.MainFrame()->UpdateCommands();
    EXPECT_TRUE(Action(MainCommand::ProjectAttributes).isEnabled());
    EXPECT_FALSE(Action(MainCommand::MarqueeDatabase).isEnabled()) << "only networked marquees";
    // Device type 209 is one for which the Marquee Database rule passes.
    App().SetDeviceType(209);
    m_shell.MainFrame()->UpdateCommands();
    EXPECT_TRUE(Action(MainCommand::MarqueeDatabase).isEnabled());

    // Each command must open exactly its own dialog class, taken from the Qt meta-object name.
    EXPECT_EQ(OpenedBy(MainCommand::ProjectAttributes), QStringLiteral("CProjectAttributesSheet"));
    EXPECT_EQ(OpenedBy(MainCommand::MarqueeDatabase), QStringLiteral("CMarqueeComGroupDlg"));
    EXPECT_EQ(OpenedBy(MainCommand::About), QStringLiteral("CAboutDlg"));
    EXPECT_FALSE(App().AttributesModified) << "closed dialogs change nothing";
}

}  // namespace
