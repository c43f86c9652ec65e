/*
 * Drives CWidgetUserInteraction's message boxes and save dialog as a user would. Before each
 * blocking call, a zero-delay timer is armed; it fires inside the modal event loop, takes
 * QApplication::activeModalWidget(), records what it shows and presses a button or closes it. The
 * timer must be armed before the call, because the call does not return until the box is gone. The
 * result the call returns is then compared with the button that was pressed.
 */
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include "ui/common/widgetuserinteraction.h"

namespace {

// Presses a button of the message box as soon as it is shown.
void PressWhenShown(QMessageBox::StandardButton button, QString* shownText)
{
    // The lambda copies the button and the pointer, so it stays valid after this function returns.
    // The pointer's target must outlive the box.
    QTimer::singleShot(0, [=] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        *shownText = box->text();
        // NoButton stands for closing the box, done here by reject.
        if (button == QMessageBox::NoButton)
            box->reject();
        else
            box->button(button)->click();
    });
}

TEST(WidgetUserInteraction, ReturnsTheButtonPressed)
{
    struct Case {
        unsigned type;
        QMessageBox::StandardButton pressed;
        int expected;
    };
    // Closing a Yes/No/Cancel box answers Cancel, but closing a Yes/No box answers No.
    const Case cases[] = {
        {MessageBoxType::Ok | MessageBoxType::IconError, QMessageBox::Ok, MessageBoxButton::Ok},
        {36, QMessageBox::Yes, MessageBoxButton::Yes},
        {68, QMessageBox::No, MessageBoxButton::No},
        {MessageBoxType::YesNoCancel, QMessageBox::Cancel, MessageBoxButton::Cancel},
        {MessageBoxType::YesNoCancel, QMessageBox::NoButton, MessageBoxButton::Cancel},
        {MessageBoxType::YesNo, QMessageBox::NoButton, MessageBoxButton::No},
    };
    CWidgetUserInteraction interaction;
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.type);
        QString shown;
        PressWhenShown(testCase.pressed, &shown);
        EXPECT_EQ(interaction.ShowMessageBox(QStringLiteral("Error M29: Not a valid project file (\".txt\")."),
                                             testCase.type),
                  testCase.expected);
        EXPECT_EQ(shown, QStringLiteral("Error M29: Not a valid project file (\".txt\")."));
    }
}

// Holds the title and every caption of the box as seen when it was shown.
struct BoxSeen {
    QString title;
    QStringList captions;
};

// Presses the button captioned press of the next box shown (nullptr: closes
// the box), noting its title and captions.
void PressInNextBox(const char* press, BoxSeen& seen)
{
    QTimer::singleShot(0, [press, &seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        seen.title = box->windowTitle();
        // All captions are noted before any press, so the record is complete even when a button is
        // clicked.
        for (QAbstractButton* button : box->buttons())
            seen.captions << button->text();
        for (QAbstractButton* button : box->buttons()) {
            if (press && button->text() == QLatin1String(press)) {
                button->click();
                return;
            }
        }
        // A null caption, or one that no button carries, closes the box instead.
        box->reject();
    });
}

// The two-choice box: its own title and captions; the first is Ok, the second
// and closing the box are Cancel.
TEST(WidgetUserInteraction, TwoChoiceBoxAnswersOkForItsFirstButton)
{
    struct Case {
        const char* press;  // caption, or nullptr to close the box
        int expected;
    };
    const Case cases[] = {{"Continue", MessageBoxButton::Ok}, {"Abort", MessageBoxButton::Cancel},
                          {nullptr, MessageBoxButton::Cancel}};
    CWidgetUserInteraction interaction;
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.press ? testCase.press : "closed");
        BoxSeen seen;
        PressInNextBox(testCase.press, seen);
        EXPECT_EQ(interaction.ShowTwoChoiceBox(QStringLiteral("Ports Mismatch"), QStringLiteral("Error E59"),
                                               MessageBoxType::IconWarning, QStringLiteral("Continue"),
                                               QStringLiteral("Abort")),
                  testCase.expected);
        EXPECT_EQ(seen.title, QStringLiteral("Ports Mismatch"));
        // Sorting makes the check independent of the order in which the style lays out the
        // buttons.
        seen.captions.sort();
        EXPECT_EQ(seen.captions, QStringList({QStringLiteral("Abort"), QStringLiteral("Continue")}));
    }
}

TEST(WidgetUserInteraction, ThreeChoiceBoxAnswersYesNoOrCancelForItsOwnButtons)
{
    struct Case {
        const char* press;
        int expected;
    };
    // The first, second and third captions answer Yes, No and Cancel; closing the box also answers
    // Cancel.
    const Case cases[] = {{"Recover", MessageBoxButton::Yes}, {"Discard", MessageBoxButton::No},
                          {"Later", MessageBoxButton::Cancel}, {nullptr, MessageBoxButton::Cancel}};
    CWidgetUserInteraction interaction;
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.press ? testCase.press : "closed");
        BoxSeen seen;
        PressInNextBox(testCase.press, seen);
        EXPECT_EQ(interaction.ShowThreeChoiceBox(QStringLiteral("Recover Project"), QStringLiteral("plant.vlx"),
                                                 MessageBoxType::IconQuestion, QStringLiteral("Recover"),
                                                 QStringLiteral("Discard"), QStringLiteral("Later")),
                  testCase.expected);
        EXPECT_EQ(seen.title, QStringLiteral("Recover Project"));
        seen.captions.sort();
        EXPECT_EQ(seen.captions, QStringList({QStringLiteral("Discard"), QStringLiteral("Later"), QStringLiteral("Recover")}));
    }
}

// Right after start-up the main window is shown but not yet active; a box
// must still belong to it, or a window manager may put it behind.
TEST(WidgetUserInteraction, ABoxBelongsToTheMainWindowBeforeItIsActive)
{
    QMainWindow main;
    // The window is shown but left inactive, which is the state right after start-up.
    main.setAttribute(Qt::WA_ShowWithoutActivating);
    main.show();
    QWidget* parent = nullptr;
    QTimer::singleShot(0, [&parent] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        parent = box->parentWidget();
        box->button(QMessageBox::Ok)->click();
    });
    CWidgetUserInteraction().ShowMessageBox(QStringLiteral("Recovered."), MessageBoxType::Ok);
    // The box's parent must be the active window when there is one, or else the main window; it
    // must never be null.
    EXPECT_EQ(parent, QApplication::activeWindow() ? QApplication::activeWindow() : &main);
    EXPECT_NE(parent, nullptr);
}

// The save dialog starts in the current folder and adds the default extension;
// Cancel answers with no name.
TEST(WidgetUserInteraction, SaveFileDialogStartsInTheCurrentFolder)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString previous = QDir::currentPath();
    // A temporary folder is made current, so the dialog's starting folder can be compared with a
    // known path. The previous folder is restored at the end.
    QDir::setCurrent(folder.path());
    CWidgetUserInteraction interaction;
    for (const bool accept : {true, false}) {
        SCOPED_TRACE(accept);
        QString title;
        QString directory;
        QTimer::singleShot(0, [&, accept] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            title = dialog->windowTitle();
            directory = dialog->directory().absolutePath();
            EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
            // Choosing "copy" without an extension tests that the default extension "vlx" is
            // added.
            dialog->selectFile(QStringLiteral("copy"));
            QDialog* asDialog = dialog;
            accept ? asDialog->accept() : asDialog->reject();
        });
        const QString chosen =
            interaction.AskSaveFileName(QStringLiteral("Copy Project As"), QStringLiteral("Vellix Editor Projects (*.vlx)"),
                                        QStringLiteral("vlx"));
        EXPECT_EQ(title, QStringLiteral("Copy Project As"));
        // Both paths go through absolutePath, so the comparison ignores how the temporary path was
        // written.
        EXPECT_EQ(directory, QDir(folder.path()).absolutePath());
        // Accepting yields the absolute path of copy.vlx; rejecting yields an empty string.
        EXPECT_EQ(chosen, accept ? QDir(folder.path()).absoluteFilePath(QStringLiteral("copy.vlx")) : QString());
    }
    QDir::setCurrent(previous);
}

}  // namespace
