#pragma once

#include <QString>

// The name proposed for the backup copy of a project file: "stem_Backup.ext"
// beside it, or the first free "stem_Backup1.ext" to "stem_Backup199.ext";
// when all of those exist the first proposal stays.
QString ProposeBackupName(const QString& sourcePath);
