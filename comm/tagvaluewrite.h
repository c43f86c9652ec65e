#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

#include "comm/monitoredtag.h"

class CCommInterface;

// The request of command 55 for the text the user typed as the tag's new
// value: 1, the tag index BE16, then the value in its type's width, least
// significant byte first (a string: its characters and a 0). None, after
// "Value is not within range." or the string length message, when the text
// is no value of the tag.
std::optional<QByteArray> BuildTagValueWrite(const MonitoredTag& tag, const QString& text);

// Builds the request and sends it; false after the message that says why.
bool WriteTagValueText(CCommInterface& comm, const MonitoredTag& tag, const QString& text);
