#include "app/appenvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

AppEnvironment AppEnvironment::FromSystem()
{
    AppEnvironment environment;
    environment.programFolder = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    environment.programFileName = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    environment.documentsFolder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (environment.documentsFolder.isEmpty())
        environment.documentsFolder = QDir::homePath();
    environment.tempFolder = QDir::tempPath();
    return environment;
}
