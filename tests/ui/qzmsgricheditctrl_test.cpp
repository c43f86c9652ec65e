/*
 * Checks the message text editor through its encoded byte body. SetBody loads a body and Body
 * writes it back, and the tests check that this round trip keeps every byte. They also check that
 * embedded commands and unprintable bytes appear as labelled chips, one character position each.
 * Further tests cover how keys move over and delete chips, which keys and characters are accepted,
 * and how colour and size applied to a selection are written as commands. Each test builds its own
 * editor, so no state passes between tests.
 */
#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <gtest/gtest.h>

#include "bytetestsupport.h"
#include "ui/messages/qzmsgricheditctrl.h"

namespace {

// Bodies written out by hand from the encoding; each must come back unchanged.
struct RoundTrip {
    // Case name streamed into each failure message, so a failing round trip says which body broke.
    const char* what;
    // Encoded body that SetBody loads and Body must return byte for byte.
    QByteArray body;
};

std::vector<RoundTrip> RoundTrips()
{
    return {
        {"plain text", B({'H', 'I'})},
        {"line end", B({'A', 255, 'B'})},
        {"final line end", B({'A', 'B', 255})},
        {"size, colour and blink", B({27, 4, 11, 27, '2', 'A', 27, 5, 11, 27, 'C', '3', 'B', 27, 3, 12, 1, 'C', 27, 3, 12, 0, 'D'})},
        {"discrete tag", B({'X', 27, 11, 5, 2, 0, 'O', 'N', 0, 'O', 'F', 'F', 0, 'Y'})},
        {"discrete tag with empty texts", B({27, 6, 5, 1, 0, 0, 0})},
        {"numeric tag", B({27, 8, 6, 2, 0, 0, 4, 1, 0})},
        {"numeric tag autosize", B({27, 8, 6, 0x34, 0x12, 3, 0, 0, 2})},
        {"string tag", B({27, 4, 7, 3, 0})},
        {"time formats", B({27, 3, 8, 0, 27, 3, 8, 1, 27, 3, 8, 2, 27, 3, 8, 3})},
        {"date formats", B({27, 3, 9, 0, 27, 3, 9, 1, 27, 3, 9, 2, 27, 3, 9, 3})},
        {"printer string", B({27, 5, 10, 'P', 'R', 0})},
        {"slave string", B({27, 6, 11, 'S', 'L', 'V', 0})},
        {"empty printer string", B({27, 3, 10, 0})},
        {"non-printable characters", B({'A', 1, 7, 13, 31, 'B'})},
        {"reserved positions", B({'A', 147, 147, 'B'})},
        {"commands in colour", B({27, 5, 11, 27, 'C', '2', 27, 4, 7, 3, 0, 255, 27, 3, 8, 2})},
        {"unknown command code kept", B({'A', 27, 4, 20, 1, 2, 'B'})},
    };
}

TEST(QzMsgRichEditCtrl, EveryCommandKindComesBackByteForByte)
{
    // One editor serves every case, so each SetBody must replace what the previous case left
    // rather than add to it.
    CQzMsgRichEditCtrl editor;
    for (const RoundTrip& test : RoundTrips()) {
        editor.SetBody(test.body);
        const QByteArray back = editor.Body();
        // Checking the size with ASSERT stops the test at the first length mismatch, before the
        // byte comparison reports the same case again.
        ASSERT_EQ(back.size(), test.body.size()) << test.what;
        EXPECT_EQ(back, test.body) << test.what;
    }
}

TEST(QzMsgRichEditCtrl, ChipsAreShownByTheirLabels)
{
    CQzMsgRichEditCtrl editor;
    // The body holds two commands and a trailing byte 7. Each becomes one chip taking one
    // character position, so positions 0, 1 and 2 cover them in order.
    editor.SetBody(B({27, 4, 7, 3, 0, 27, 3, 9, 0, 7}));
    QTextCursor cursor(editor.document());
    QStringList labels;
    for (int position = 0; position < 3; ++position) {
        cursor.setPosition(position);
        // Selecting exactly one character lets charFormat report that character's own format,
        // which carries the chip label; the lone byte 7 is labelled by its hex value.
        cursor.setPosition(position + 1, QTextCursor::KeepAnchor);
        labels.append(cursor.charFormat().stringProperty(CMsgChipObject::kLabelProperty));
    }
    EXPECT_EQ(labels, (QStringList{QStringLiteral("<STRING>"), QStringLiteral("<DATE>"), QStringLiteral("<0x07>")}));
}

TEST(QzMsgRichEditCtrl, TheCursorStepsOverAChipAndDeleteRemovesItWhole)
{
    CQzMsgRichEditCtrl editor;
    // The body is A, one command chip, then B. Columns count from 1, so the start is column 1.
    editor.SetBody(B({'A', 27, 8, 6, 2, 0, 0, 4, 1, 0, 'B'}));
    editor.moveCursor(QTextCursor::Start);
    QTest::keyClick(&editor, Qt::Key_Right);
    // One step right puts the cursor between A and the chip, where ChipCommandAtCursor finds the
    // command.
    EXPECT_EQ(editor.CursorColumn(), 2);
    EXPECT_TRUE(editor.ChipCommandAtCursor().has_value());
    QTest::keyClick(&editor, Qt::Key_Right);
    // A second step lands after the chip at column 3, so the whole command counts as one position.
    EXPECT_EQ(editor.CursorColumn(), 3);
    QTest::keyClick(&editor, Qt::Key_Left);
    // Left returns to just before the chip and Delete removes all its bytes at once, leaving A and
    // B; Ctrl+Z brings the whole command back.
    QTest::keyClick(&editor, Qt::Key_Delete);
    EXPECT_EQ(editor.Body(), B({'A', 'B'}));
    QTest::keyClick(&editor, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(editor.Body(), B({'A', 27, 8, 6, 2, 0, 0, 4, 1, 0, 'B'}));
}

TEST(QzMsgRichEditCtrl, CtrlEnterStartsALineAndEnterAloneDoesNothing)
{
    CQzMsgRichEditCtrl editor;
    editor.SetBody("AB");
    editor.moveCursor(QTextCursor::End);
    // Plain Return is swallowed, so the body stays AB.
    QTest::keyClick(&editor, Qt::Key_Return);
    EXPECT_EQ(editor.Body(), QByteArray("AB"));
    QTest::keyClick(&editor, Qt::Key_Return, Qt::ControlModifier);
    QTest::keyClicks(&editor, QStringLiteral("C"));
    EXPECT_EQ(editor.Body(), B({'A', 'B', 255, 'C'}));
    EXPECT_EQ(editor.CursorLine(), 2);
    EXPECT_EQ(editor.CursorColumn(), 2);
}

TEST(QzMsgRichEditCtrl, CharactersTheSignCannotShowAreNotTyped)
{
    CQzMsgRichEditCtrl editor;
    // Each character is sent as a key event carrying only text, as typed input arrives. The euro
    // sign does not fit in one byte and is dropped, while A, B and é are kept.
    for (const QChar character : QStringLiteral("A\u20acB\u00e9")) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(character));
        QApplication::sendEvent(&editor, &press);
    }
    // A typed character with the top bit set is stored as it is; the sign blinks from it.
    EXPECT_EQ(editor.Body(), B({'A', 'B', 0xE9}));
}

TEST(QzMsgRichEditCtrl, FormattingTheSelectionWritesItsCommands)
{
    CQzMsgRichEditCtrl editor;
    editor.SetBody("ABC");
    QTextCursor cursor = editor.textCursor();
    cursor.setPosition(1);
    // Selects only the middle character B.
    cursor.setPosition(2, QTextCursor::KeepAnchor);
    editor.setTextCursor(cursor);
    editor.ApplyColour(CharacterColour::Yellow);
    editor.ApplySize(5);
    // The expected body has colour and size commands on both sides of B, so C is preceded by
    // commands of its own rather than carrying B's formatting.
    EXPECT_EQ(editor.Body(), B({'A', 27, 4, 11, 27, '4', 27, 5, 11, 27, 'C', '3', 'B', 27, 4, 11, 27, '0', 27, 5, 11,
                                27, 'C', '1', 'C'}));
}

}  // namespace
