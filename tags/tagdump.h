#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class CTagDatabase;
class CTagList;

// One line of text per tag, in database order, with every field that a file
// holds: index, name, tag type, data type, size, IO type, address (or map data
// when there is no address text) or expression, initial value, retentive. Two
// databases compare with a plain line diff.
QString DumpTag(const CTagList& tag);
QStringList DumpTagDatabase(const CTagDatabase& database);
// The lines of a ".mtd" file read without loaded drivers (PLCs as its header
// names them); none, after the file's numbered message, when it cannot be read.
std::optional<QStringList> DumpTagFile(const QString& path);
