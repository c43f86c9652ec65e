/*
 * Fills an AppEnvironment in one of two ways: from the running process and the platform's standard
 * locations, or with every folder and the settings file placed inside a scratch root that it
 * creates first.
 */
#include "app/appenvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "app/installlayout.h"

AppEnvironment AppEnvironment::FromSystem()
{
    AppEnvironment environment;
    const ProgramFolders folders = FindProgramFolders(QCoreApplication::applicationDirPath());
    environment.programFolder = folders.libraryFolder;
    environment.helpFolder = folders.helpFolder;
    environment.programFileName = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    environment.documentsFolder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Falls back to the home folder when the platform reports no writable documents location, so
    // the default project folder still has a parent.
    if (environment.documentsFolder.isEmpty())
        environment.documentsFolder = QDir::homePath();
    environment.tempFolder = QDir::tempPath();
    return environment;
}

AppEnvironment AppEnvironment::InScratchFolder(const QString& root)
{
    const QDir folder(root);
    for (const char* name : {"program", "documents", "temp"})
        folder.mkpath(QString::fromLatin1(name));
    AppEnvironment environment;
    // Only the program folder gets the trailing '/'. helpFolder stays empty, so help is looked up
    // in the program folder.
    environment.programFolder = folder.filePath(QStringLiteral("program")) + QLatin1Char('/');
    environment.programFileName = QStringLiteral("vellix-editor");
    environment.documentsFolder = folder.filePath(QStringLiteral("documents"));
    environment.tempFolder = folder.filePath(QStringLiteral("temp"));
    environment.settingsFile = folder.filePath(QStringLiteral("settings.ini"));
    return environment;
}
