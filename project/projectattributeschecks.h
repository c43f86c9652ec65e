#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "project/projectattributes.h"

// The rules of the "Project Attributes" pages that need no widgets.

// The numeric fields with an up-down control.
enum class AttributeField : int {
    PRIORITY_DISPLAY_TIME,
    PRIORITY_LIST_SIZE,
    NORMAL_DISPLAY_TIME,
    NORMAL_LIST_SIZE,
    BLINK_ON_TIME,
    BLINK_OFF_TIME,
    POWER_UP_INTERVAL,
    MESSAGE_INTERVAL,  // kept in the record, not shown
    STATUS_GROUP,
    STATUS_UNIT,
};

struct FieldRange {
    int minimum;
    int maximum;
    // The most digits the edit box takes.
    int maxDigits;
};

FieldRange AttributeFieldRange(AttributeField field);

// The number an edit box's text stands for: commas dropped, then the leading
// decimal digits (with an optional sign) read; 0 when there are none.
int ParseFieldText(const QString& text);

// The value of text when it lies in the field's range; otherwise shows
// "Value must be between %d and %d" and gives nothing.
std::optional<int> CheckAttributeFieldText(AttributeField field, const QString& text);

// The first port assigned to more than one role, checked in the order COM1,
// COM2, COM3, PLC.
enum class PortConflict { NONE, COM1, COM2, COM3, PLC };
PortConflict FindPortConflict(const PortAssignments& ports);
// As FindPortConflict, showing the port's message when there is a conflict.
PortConflict CheckPortAssignments(const PortAssignments& ports);

enum class AttributePage { GENERAL, PRINTER, CLOCK, MARQUEE_TO_PLC, PLC_TO_MARQUEE, PORTS, STATUS_MESSAGES };
// The sheet's pages in order; extended devices have no printer, PLC to Marquee or ports page.
std::vector<AttributePage> AttributePages(bool extendedDevice);
QString AttributePageTitle(AttributePage page);

// The port lists' items, in port code order.
QStringList PortNames();
// The baud rate list's items, in baud rate code order.
QStringList BaudRateTexts();
// The stick lists' items "1" to "8".
QStringList StickTexts();
// The list row a stored stick index selects; an invalid one selects "1".
int StickRow(std::uint8_t storedIndex);
