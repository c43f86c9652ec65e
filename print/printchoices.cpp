/*
 * Checks the print dialog's ranges against the list sizes, turns a range into a half-open span of
 * display positions, and parses range text. FirstFaultyRangeField is the gate that MessageSpan and
 * PowerUpSpan expect to have passed, but SpanOf also clamps, so even an unchecked range gives a
 * span inside the list.
 */
#include "print/printchoices.h"

#include <QStringList>
#include <algorithm>

PrintRangeField FirstFaultyRangeField(const PrintChoices& choices, int messageCount, int powerUpCount)
{
    if (choices.printMessages && !choices.allMessages) {
        const PrintRange& range = choices.messageRange;
        // Messages need From of at least 1; only the power-up check below lets 0 through.
        if (range.from < 1 || range.from > messageCount)
            return PrintRangeField::MessageFrom;
        if (range.to < range.from || range.to > messageCount)
            return PrintRangeField::MessageTo;
    }
    if (choices.printPowerUpMessages && !choices.allPowerUpMessages) {
        const PrintRange& range = choices.powerUpRange;
        // A power-up From of 0 passes here, and SpanOf later reads it as the first position.
        if (range.from < 0 || range.from > powerUpCount)
            return PrintRangeField::PowerUpFrom;
        if (range.to < range.from || range.to > powerUpCount)
            return PrintRangeField::PowerUpTo;
    }
    return PrintRangeField::None;
}

namespace {

PositionSpan SpanOf(bool all, const PrintRange& range, int count)
{
    if (all)
        return {0, count};
    // A From of 0 means the first; nothing before it is printed.
    const int first = std::clamp(range.from - 1, 0, count);
    return {first, std::clamp(range.to, first, count)};
}

}  // namespace

PositionSpan MessageSpan(const PrintChoices& choices, int messageCount)
{
    return SpanOf(choices.allMessages, choices.messageRange, messageCount);
}

PositionSpan PowerUpSpan(const PrintChoices& choices, int powerUpCount)
{
    return SpanOf(choices.allPowerUpMessages, choices.powerUpRange, powerUpCount);
}

std::optional<PrintRange> ParsePrintRange(const QString& text)
{
    // "7" gives one part, so To equals From; "3-5" gives two; "1-2-3" is refused. Empty text gives
    // one empty part whose toInt fails, and "-5" fails on its empty first part.
    const QStringList parts = text.split(QLatin1Char('-'));
    if (parts.size() > 2)
        return std::nullopt;
    bool fromOk = false;
    bool toOk = false;
    const int from = parts[0].toInt(&fromOk);
    const int to = parts.size() == 2 ? parts[1].toInt(&toOk) : from;
    if (!fromOk || (parts.size() == 2 && !toOk) || from < 0 || to < 0)
        return std::nullopt;
    return PrintRange{from, to};
}
