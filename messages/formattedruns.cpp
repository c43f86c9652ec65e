#include "messages/formattedruns.h"

#include <algorithm>

namespace {

void AppendText(FormattedRuns& runs, char byte, const CharacterFormat& format)
{
    if (!runs.empty() && runs.back().kind == FormattedRun::Text && runs.back().format == format) {
        runs.back().bytes.append(byte);
        return;
    }
    runs.push_back({FormattedRun::Text, QByteArray(1, byte), format, {}});
}

void AppendFormatChanges(TextBody& body, const CharacterFormat& from, const CharacterFormat& to)
{
    if (to.size != from.size)
        body += MakeSizeCommand(SizeCode(to.size));
    if (to.colour != from.colour)
        body += MakeColourCommand(ColourCode(to.colour));
    if (to.blink != from.blink)
        body += MakeBlinkCommand(to.blink);
}

}  // namespace

FormattedRuns BodyToRuns(const TextBody& body)
{
    FormattedRuns runs;
    CharacterFormat format;
    for (const BodyItem& item : SplitBody(body)) {
        switch (item.kind) {
        case BodyItem::Size:
            format.size = SizeFromCode(char(item.value));
            break;
        case BodyItem::Colour:
            format.colour = ColourFromCode(char(item.value));
            break;
        case BodyItem::Blink:
            format.blink = item.value != 0;
            break;
        case BodyItem::LineEnd:
            runs.push_back({FormattedRun::LineEnd, QByteArray(1, char(kLineEnd)), format, {}});
            break;
        case BodyItem::Data: {
            const QByteArray command = body.mid(item.position, item.length);
            runs.push_back({FormattedRun::Data, command, format, EmbeddedDataLabel(command)});
            break;
        }
        case BodyItem::ReservedPosition:
            AppendText(runs, char(item.value), format);
            break;
        case BodyItem::Character:
            // The marquee blinks from a character with the top bit set on, as after a blink-on command.
            if (item.value >= 0x80)
                format.blink = true;
            AppendText(runs, char(item.value), format);
            break;
        }
    }
    return runs;
}

TextBody RunsToBody(const FormattedRuns& runs)
{
    TextBody body;
    CharacterFormat previous;
    for (const FormattedRun& run : runs) {
        if (run.kind == FormattedRun::LineEnd) {
            body.append(char(kLineEnd));
            continue;
        }
        if (run.bytes.isEmpty())
            continue;
        AppendFormatChanges(body, previous, run.format);
        previous = run.format;
        body += run.bytes;
    }
    return body;
}

int CountDataRuns(const FormattedRuns& runs)
{
    return int(std::count_if(runs.begin(), runs.end(),
                             [](const FormattedRun& run) { return run.kind == FormattedRun::Data; }));
}

int SizeFromCode(char code) { return code >= '0' && code <= '4' ? code - '0' + 1 : 1; }
char SizeCode(int size) { return char('0' + std::clamp(size, 1, 5) - 1); }

CharacterColour ColourFromCode(char code)
{
    return code == '3' ? CharacterColour::Yellow : code == '2' ? CharacterColour::Green : CharacterColour::Red;
}

char ColourCode(CharacterColour colour)
{
    return colour == CharacterColour::Yellow ? '3' : colour == CharacterColour::Green ? '2' : '1';
}

Rgb ColourRgb(CharacterColour colour)
{
    switch (colour) {
    case CharacterColour::Green: return {0, 255, 0};
    case CharacterColour::Yellow: return {255, 255, 0};
    case CharacterColour::Red: break;
    }
    return {255, 0, 0};
}

CharacterColour ColourFromRgb(const Rgb& rgb)
{
    if (rgb == Rgb{255, 255, 0})
        return CharacterColour::Yellow;
    if (rgb == Rgb{0, 255, 0})
        return CharacterColour::Green;
    return CharacterColour::Red;
}
