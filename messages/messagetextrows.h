#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <vector>

// Rows of cell texts as plain text. A message CSV line joins its fields with
// ',' and no quoting, so a comma inside a cell travels as '~' (as it does in
// message texts) and a line break inside a cell as a space: a row always stays
// one line of its columns. Characters are one byte each (Latin-1).
QByteArray CsvLine(const QStringList& cells);
// One line of a CSV file, without its line end (a carriage return before the
// line feed is dropped too); utf8 for a file that starts with the UTF-8 mark.
QStringList SplitCsvLine(QByteArrayView line, bool utf8 = false);
// A CSV file is UTF-8 when it starts with the UTF-8 byte order mark, Latin-1 otherwise.
bool HasUtf8ByteOrderMark(QByteArrayView bytes);

// Rows as a spreadsheet copies and pastes them: cells separated by tabs, rows
// by line feeds. A tab or line break inside a cell becomes a space.
QString TabSeparatedText(const std::vector<QStringList>& rows);
// Rows of tab-separated text; empty lines are left out and carriage returns
// before line feeds dropped.
std::vector<QStringList> SplitTabSeparatedText(const QString& text);
