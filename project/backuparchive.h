#pragma once

#include <QString>

// The backup of an old multi-file project before it is converted: a ZIP
// archive (deflate) "~" + name up to its last "." + ".001" in folder,
// holding the main file, then ".mtd", ".mmd", ".mad", ".atr" and ".mpo" of the
// same base name, those that exist. An existing archive is replaced. Returns
// the archive's path, empty on failure.
QString ArchiveOldFileSet(const QString& oldMainPath, const QString& name, const QString& folder);
