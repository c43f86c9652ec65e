#pragma once

#include <QString>
#include <QStringList>

#include "tags/taglistcolumn.h"

class CTagDatabase;
class CTagList;
class CTextProgressCtrl;

// "TAG NAME", "TAG DATATYPE", ... as the header row holds them.
QStringList TagListHeader();
// The cells of one tag's row, unquoted.
QStringList TagListCells(const CTagList& tag, const CTagDatabase& database);
// A tag's initial value as its type writes it; empty when it has none.
QString InitialValueText(const CTagList& tag);
// An expression tag's expression rebuilt from its operand words, tags named
// from the database.
QString ExpressionTextOf(const CTagList& tag, const CTagDatabase& database);
// One CSV line with its line feed: the name, address/expression, initial value
// and write tag are quoted fields, the others stand as they are.
QString TagListCsvLine(const QStringList& cells);

// Writes the tag list to path, atomically, as CSV or (for a ".xlsx" name) as a
// workbook with the same cells. An empty list shows its message and writes
// nothing; a failure shows M19 and leaves an earlier file as it was.
bool ExportTagList(const CTagDatabase& database, const QString& path, CTextProgressCtrl* progress = nullptr);
