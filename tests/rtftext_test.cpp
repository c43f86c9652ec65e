/*
 * Checks RtfToPlainText against pairs of RTF input and expected text. Control words and group
 * markup vanish, par and line become newlines, tab becomes a tab, and hex and brace escapes become
 * their characters. Starred groups and raw line breaks in the source are dropped. Input cut off
 * mid-escape, or with unbalanced braces, must end the text cleanly.
 */
#include <gtest/gtest.h>

#include "app/rtftext.h"

namespace {

TEST(RtfText, KeepsTheTextAndDropsTheMarkup)
{
    const struct {
        const char* rtf;
        const char* text;
    } cases[] = {
        {"{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red0\\green0\\blue0;}\\f0\\fs20 Hello\\par World}",
         "Hello\nWorld"},
        {"{\\rtf1 {\\b Bold} and plain}", "Bold and plain"},
        {"{\\rtf1 \\'a9 Orvanta\\tab x}", "\u00a9 Orvanta\tx"},
        {"{\\rtf1 braces \\{ \\} and \\\\ backslash}", "braces { } and \\ backslash"},
        {"{\\rtf1 {\\*\\generator Writer;}kept}", "kept"},
        {"{\\rtf1 line\\line next\r\nsame}", "line\nnextsame"},
        {"{\\rtf1 \\par\\pard\\li-120 indented}", "\nindented"},
        // Cut short anywhere: no read past the end, no text invented.
        {"{\\rtf1 end\\", "end"},
        {"{\\rtf1 end\\'4", "end"},
        {"{\\rtf1 end\\par", "end\n"},
        {"}}}{", ""},
        {"", ""},
    };
    // The RTF input is streamed so that a failing case names itself.
    for (const auto& c : cases)
        EXPECT_EQ(RtfToPlainText(QByteArray(c.rtf)).toStdString(), std::string(c.text)) << c.rtf;
}

}  // namespace
