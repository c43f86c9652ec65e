/*
 * Holds the Project Attributes sheet's rules that need no widgets: numeric field ranges and
 * parsing, port conflict checks, the page list and the texts of its lists. Edit box text goes
 * through ParseFieldText, and CheckAttributeFieldText then compares the result with
 * AttributeFieldRange. CheckPortAssignments wraps FindPortConflict the same way, adding the
 * message. The list texts are indexed by the codes CProjectAttributes stores, so their order must
 * follow PortCode, the baud rate codes and the stick indexes.
 */
#include "project/projectattributeschecks.h"

#include <algorithm>

#include "base/showmessage.h"

// maxDigits is the digit count of each maximum, so 255 needs 3 and 4095 needs 4.
FieldRange AttributeFieldRange(AttributeField field)
{
    switch (field) {
    case AttributeField::PRIORITY_DISPLAY_TIME:
    case AttributeField::NORMAL_DISPLAY_TIME:
        return {1, 60, 2};
    case AttributeField::PRIORITY_LIST_SIZE:
    case AttributeField::NORMAL_LIST_SIZE:
    case AttributeField::BLINK_ON_TIME:
    case AttributeField::BLINK_OFF_TIME:
        return {1, 99, 2};
    case AttributeField::POWER_UP_INTERVAL:
        return {1, 255, 3};
    case AttributeField::MESSAGE_INTERVAL:
        return {100, 500, 3};
    case AttributeField::STATUS_GROUP:
        return {0, 15, 2};
    case AttributeField::STATUS_UNIT:
        return {0, 4095, 4};
    }
    // Reached only for a value no case names; with minimum and maximum both 0, only text that
    // reads as 0 passes.
    return {0, 0, 0};
}

int ParseFieldText(const QString& text)
{
    // Commas go first, so grouped text such as "1,234" reads as 1234.
    const QString digits = QString(text).remove(QLatin1Char(',')).trimmed();
    qsizetype position = 0;
    bool negative = false;
    if (position < digits.size() && (digits[position] == QLatin1Char('-') || digits[position] == QLatin1Char('+'))) {
        negative = digits[position] == QLatin1Char('-');
        ++position;
    }
    // Far beyond every range, so a long run of digits cannot overflow.
    constexpr long long kCeiling = 1'000'000'000;
    long long value = 0;
    // Reading stops at the first non-digit, so "12abc" gives 12, and "abc", "" or a lone sign give
    // 0. Clamping at every step keeps "99999999999" at 1000000000, which still fits an int and
    // fails every range.
    for (; position < digits.size() && digits[position] >= QLatin1Char('0') && digits[position] <= QLatin1Char('9');
         ++position)
        value = std::min(kCeiling, value * 10 + (digits[position].unicode() - u'0'));
    return int(negative ? -value : value);
}

std::optional<int> CheckAttributeFieldText(AttributeField field, const QString& text)
{
    const FieldRange range = AttributeFieldRange(field);
    const int value = ParseFieldText(text);
    // Text with no digits reads as 0. It therefore fails every range starting at 1 or 100 but
    // passes STATUS_GROUP and STATUS_UNIT.
    if (value < range.minimum || value > range.maximum) {
        ShowMessage(IDS_VALUE_MUST_BE_BETWEEN, MessageBoxType::Ok, range.minimum, range.maximum);
        return std::nullopt;
    }
    return value;
}

PortConflict FindPortConflict(const PortAssignments& ports)
{
    // PORT_NOT_USED is never tested, so any number of roles may be unused. The defaults {COM1,
    // COM3, NOT USED, NOT USED, PLC} give NONE.
    const auto takenTwice = [&ports](PortCode port) { return std::ranges::count(ports, port) > 1; };
    if (takenTwice(PORT_COM1))
        return PortConflict::COM1;
    if (takenTwice(PORT_COM2))
        return PortConflict::COM2;
    if (takenTwice(PORT_COM3))
        return PortConflict::COM3;
    if (takenTwice(PORT_PLC))
        return PortConflict::PLC;
    return PortConflict::NONE;
}

PortConflict CheckPortAssignments(const PortAssignments& ports)
{
    const PortConflict conflict = FindPortConflict(ports);
    constexpr unsigned kType = MessageBoxType::Ok | MessageBoxType::IconInformation;
    switch (conflict) {
    case PortConflict::NONE:
        break;
    case PortConflict::COM1:
        ShowMessage(IDS_COM1_PORT_ASSIGNED_ONCE, kType);
        break;
    case PortConflict::COM2:
        ShowMessage(IDS_COM2_PORT_ASSIGNED_ONCE, kType);
        break;
    case PortConflict::COM3:
        ShowMessage(IDS_COM3_PORT_ASSIGNED_ONCE, kType);
        break;
    case PortConflict::PLC:
        ShowMessage(IDS_PLC_PORT_ASSIGNED_ONCE, kType);
        break;
    }
    return conflict;
}

std::vector<AttributePage> AttributePages(bool extendedDevice)
{
    if (extendedDevice)
        return {AttributePage::GENERAL, AttributePage::CLOCK, AttributePage::MARQUEE_TO_PLC,
                AttributePage::STATUS_MESSAGES};
    return {AttributePage::GENERAL,        AttributePage::PRINTER, AttributePage::CLOCK,
            AttributePage::MARQUEE_TO_PLC, AttributePage::PLC_TO_MARQUEE, AttributePage::PORTS,
            AttributePage::STATUS_MESSAGES};
}

QString AttributePageTitle(AttributePage page)
{
    switch (page) {
    case AttributePage::GENERAL:
        return QStringLiteral("General");
    case AttributePage::PRINTER:
        return QStringLiteral("Printer");
    case AttributePage::CLOCK:
        return QStringLiteral("Clock");
    case AttributePage::MARQUEE_TO_PLC:
        return QStringLiteral("Marquee to PLC");
    case AttributePage::PLC_TO_MARQUEE:
        return QStringLiteral("PLC to Marquee");
    case AttributePage::PORTS:
        return QStringLiteral("Ports");
    case AttributePage::STATUS_MESSAGES:
        return QStringLiteral("Status Messages");
    }
    return {};
}

QStringList PortNames()
{
    // Row i is port code i, so "PLC port" (code 2) comes before "COM2 port" (code 3).
    return {QStringLiteral("NOT USED"), QStringLiteral("COM1 port"), QStringLiteral("PLC port"),
            QStringLiteral("COM2 port"), QStringLiteral("COM3 port")};
}

QStringList BaudRateTexts()
{
    // Row i is baud rate code i; code 3, the CProjectAttributes default, shows 9600.
    return {QStringLiteral("1200"),  QStringLiteral("2400"),  QStringLiteral("4800"),
            QStringLiteral("9600"),  QStringLiteral("19200"), QStringLiteral("38400")};
}

QStringList StickTexts()
{
    QStringList texts;
    for (int stick = 1; stick <= 8; ++stick)
        texts.append(QString::number(stick));
    return texts;
}

int StickRow(std::uint8_t storedIndex)
{
    // Indexes 8 and up fall back to row 0, so 255 selects "1", while the default top stick 1
    // selects "2".
    return storedIndex < 8 ? storedIndex : 0;
}
