#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <vector>

// One file of the installed program, as the About box lists it.
struct ProgramFile {
    // Relative to the program folder, with '/'.
    QString name;
    // The product version for the program's own executables and libraries; empty for data files.
    QString version;
    QDateTime modified;
    qint64 size = 0;
};

// The files of the program folder and its sub-folders, sorted by name.
std::vector<ProgramFile> ListProgramFiles(const QString& programFolder, const QString& productVersion);
// The list as CSV: a heading line, then one line per file (times as
// "yyyy-MM-dd hh:mm:ss", local time).
QByteArray ProgramFileListCsv(const std::vector<ProgramFile>& files);
// Asks for a CSV file and writes the list into it; the outcome is shown
// ("Setup File List exported to ..."). false when nothing was written.
bool ExportProgramFileList(const std::vector<ProgramFile>& files);
