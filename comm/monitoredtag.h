#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QtGlobal>

#include "tags/tagdatatype.h"

class CTagList;

// A tag as the monitor asks the marquee for it: its index, how wide its
// value travels, and how to show it.
struct MonitoredTag {
    quint16 index = 0;
    QString name;
    TAG_DATA_TYPE dataType = DISCRETE;
    // A string's number of characters; unused for the other types.
    int length = 0;

    static MonitoredTag Of(const CTagList& tag);
    bool IsString() const { return dataType == ASCII_STRING; }
    // Bytes of a numeric value on the wire: 1, 2 or 4, 0 for NOTHING.
    int ValueWidth() const;
    // The bytes its value takes in a value reply, index included.
    int ReplyBytes() const;
    // The value as the monitor shows it.
    QString ValueText(const QByteArray& value) const;

    bool operator==(const MonitoredTag&) const = default;
};

// One value the marquee answered, and when.
struct MonitoredValue {
    quint16 index = 0;
    QByteArray value;
    QDateTime readTime;

    bool operator==(const MonitoredValue&) const = default;
};

// The "Read Time" column: "%2d:%02d:%02d %02d-%02d-%02d", the date as month, day, year of the century.
QString MonitorReadTimeText(const QDateTime& time);

// Bytes of a numeric value of that type in commands 55 and 56: 1, 2 or 4; 0 for NOTHING and strings.
int WireValueWidth(TAG_DATA_TYPE type);
