#pragma once

#include <QString>

// Copies one file, replacing the destination. A missing source shows M18, a
// file that cannot be opened M19; false then, and the destination untouched.
bool CopyProjectFile(const QString& source, const QString& destination);

// Copies the project whose working main file is currentMainPath: into a
// single project file when newPath names a ".vlx", else as a multi-file set
// (main file, then ".mtd", ".atr", ".ats" when present, ".mad", ".mmd",
// ".mpo"; the network groups stay behind). A failed file stops only itself.
bool CopyProjectFiles(const QString& currentMainPath, const QString& newPath);
