#pragma once

#include <QByteArray>
#include <QString>

// The plain text of a simple RTF document, such as the licence file: groups
// of fonts, colours, styles and other destinations are dropped, "\par" and
// "\line" become line breaks, "\tab" a tab and "\'hh" the Windows-1252
// character. Malformed input never reads past its end.
QString RtfToPlainText(const QByteArray& rtf);
