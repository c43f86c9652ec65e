#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include "ui/widgetuserinteraction.h"

namespace {

// Presses a button of the message box as soon as it is shown.
void PressWhenShown(QMessageBox::StandardButton button, QString* shownText)
{
    QTimer::singleShot(0, [=] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        *shownText = box->text();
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
        QString title;
        QStringList captions;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            title = box->windowTitle();
            for (QAbstractButton* button : box->buttons())
                captions << button->text();
            for (QAbstractButton* button : box->buttons()) {
                if (testCase.press && button->text() == QLatin1String(testCase.press)) {
                    button->click();
                    return;
                }
            }
            box->reject();
        });
        EXPECT_EQ(interaction.ShowTwoChoiceBox(QStringLiteral("Ports Mismatch"), QStringLiteral("Error E59"),
                                               MessageBoxType::IconWarning, QStringLiteral("Continue"),
                                               QStringLiteral("Abort")),
                  testCase.expected);
        EXPECT_EQ(title, QStringLiteral("Ports Mismatch"));
        captions.sort();
        EXPECT_EQ(captions, QStringList({QStringLiteral("Abort"), QStringLiteral("Continue")}));
    }
}

TEST(WidgetUserInteraction, ThreeChoiceBoxAnswersYesNoOrCancelForItsOwnButtons)
{
    struct Case {
        const char* press;
        int expected;
    };
    const Case cases[] = {{"Recover", MessageBoxButton::Yes}, {"Discard", MessageBoxButton::No},
                          {"Later", MessageBoxButton::Cancel}, {nullptr, MessageBoxButton::Cancel}};
    CWidgetUserInteraction interaction;
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.press ? testCase.press : "closed");
        QStringList captions;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            for (QAbstractButton* button : box->buttons())
                captions << button->text();
            for (QAbstractButton* button : box->buttons()) {
                if (testCase.press && button->text() == QLatin1String(testCase.press)) {
                    button->click();
                    return;
                }
            }
            box->reject();
        });
        EXPECT_EQ(interaction.ShowThreeChoiceBox(QStringLiteral("Recover Project"), QStringLiteral("plant.vlx"),
                                                 MessageBoxType::IconQuestion, QStringLiteral("Recover"),
                                                 QStringLiteral("Discard"), QStringLiteral("Later")),
                  testCase.expected);
        captions.sort();
        EXPECT_EQ(captions, QStringList({QStringLiteral("Discard"), QStringLiteral("Later"), QStringLiteral("Recover")}));
    }
}

}  // namespace
