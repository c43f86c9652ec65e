#pragma once

#include <QString>

// Where the program's own files are. In the build tree (or a folder copied
// whole) they lie beside the executable. An installation keeps the
// executables in PREFIX/bin, the libraries and the driver, marquee driver and
// firmware folders in PREFIX/lib/vellix, and the help in PREFIX/share/vellix.
struct ProgramFolders {
    QString libraryFolder;  // "PLC_DLLs", "PLC_Drivers", "Firmware" and QZEther.so; trailing '/'
    QString helpFolder;     // the help book; trailing '/'
};

// The folders for an executable in executableFolder: beside it when it holds
// "PLC_DLLs", else the installed layout when there is one, else beside it.
ProgramFolders FindProgramFolders(const QString& executableFolder);
