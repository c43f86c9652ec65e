#pragma once

#include <QString>

// Where the application finds the outside world. The editor takes it from the
// system; tests point every folder into a scratch directory.
struct AppEnvironment {
    QString programFolder;    // the program's own files: the executable's folder, or an installation's lib/vellix; trailing '/'
    QString helpFolder;       // where the help book is, with a trailing '/'; empty: the program folder
    QString programFileName;  // the executable's file name; the help file is named after it
    QString documentsFolder;  // the user's documents folder, no trailing '/'
    QString tempFolder;       // the system temporary folder, no trailing '/'; empty when there is none
    QString settingsFile;     // an INI file to keep the settings in; empty for the per-user store

    static AppEnvironment FromSystem();
    // Everything inside root: program/, documents/, temp/ (made here) and
    // settings.ini. For tests, benchmarks and fuzzers, which must not touch the user's.
    static AppEnvironment InScratchFolder(const QString& root);
};
