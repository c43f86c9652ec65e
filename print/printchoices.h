#pragma once

#include <QString>
#include <optional>

// From and To as the user gives them: positions in the list's display order,
// counted from 1.
struct PrintRange {
    int from = 1;
    int to = 1;
    bool operator==(const PrintRange&) const = default;
};

// What the print dialog chose.
struct PrintChoices {
    bool printMessages = true;
    bool allMessages = true;
    PrintRange messageRange;
    bool printPowerUpMessages = false;
    bool allPowerUpMessages = true;
    PrintRange powerUpRange;
    bool printTagDatabase = false;
    bool sortTagsByName = true;

    bool AnySection() const { return printMessages || printPowerUpMessages || printTagDatabase; }
    bool operator==(const PrintChoices&) const = default;
};

enum class PrintRangeField { None, MessageFrom, MessageTo, PowerUpFrom, PowerUpTo };

// The first range field outside its limits, in the dialog's order; None when
// every chosen range holds. Messages: From and To each 1..count, From <= To.
// Power-up messages: From <= count (0 reads as the first), To from From to count.
PrintRangeField FirstFaultyRangeField(const PrintChoices& choices, int messageCount, int powerUpCount);

// The positions [first, end) in display order that a section prints from a
// list of count; the choices must have passed FirstFaultyRangeField.
struct PositionSpan {
    int first = 0;
    int end = 0;
    int Size() const { return end - first; }
};
PositionSpan MessageSpan(const PrintChoices& choices, int messageCount);
PositionSpan PowerUpSpan(const PrintChoices& choices, int powerUpCount);

// "FROM-TO" (or a single "N"), decimal; none for anything else.
std::optional<PrintRange> ParsePrintRange(const QString& text);
