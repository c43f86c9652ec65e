#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

#include "messages/textbody.h"

enum class CharacterColour { Red, Green, Yellow };

struct Rgb {
    int red = 0;
    int green = 0;
    int blue = 0;
    bool operator==(const Rgb&) const = default;
};

// The editor's formatting of one character: size 1 to 5 (size '0' to '4' of
// the body), colour, and blinking, which the editor shows as underlining.
struct CharacterFormat {
    int size = 1;
    CharacterColour colour = CharacterColour::Red;
    bool blink = false;
    bool operator==(const CharacterFormat&) const = default;
};

// One piece of the editor's content. Text runs hold characters of one format;
// a data run is an atomic label that carries its command bytes unchanged.
struct FormattedRun {
    enum Kind { Text, LineEnd, Data };
    Kind kind = Text;
    QByteArray bytes;  // Text: the characters; LineEnd: 255; Data: the whole command
    CharacterFormat format;
    QString label;  // Data only
    bool operator==(const FormattedRun&) const = default;
};

using FormattedRuns = std::vector<FormattedRun>;

// The runs the editor shows for a body. Labels come from EmbeddedDataLabel,
// which reports commands it does not know.
FormattedRuns BodyToRuns(const TextBody& body);
// The body of edited runs: before each character or label whose format differs
// from the one before it, a size, colour and blink command as needed.
TextBody RunsToBody(const FormattedRuns& runs);
int CountDataRuns(const FormattedRuns& runs);

// Size '0' to '4' and the editor's sizes 1 to 5.
int SizeFromCode(char code);
char SizeCode(int size);
CharacterColour ColourFromCode(char code);
char ColourCode(CharacterColour colour);
Rgb ColourRgb(CharacterColour colour);
// Yellow and green by their exact values; any other colour counts as red.
CharacterColour ColourFromRgb(const Rgb& rgb);
// The mark shown before every line break.
inline constexpr char kLineEndMark = char(0xB6);
