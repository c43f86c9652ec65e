#pragma once

#include <QString>
#include <QTemporaryDir>
#include <initializer_list>
#include <memory>

#include "bytetestsupport.h"
#include "app/corvelmarqueeapp.h"
#include "app/scripteduserinteraction.h"

// An application object whose folders and settings live in a scratch
// directory, with scripted answers to its questions.
class TestApplication {
public:
    TestApplication();
    ~TestApplication();

    QString Path(const QString& relative) const { return m_dir.filePath(relative); }
    AppEnvironment Environment() const;
    CScriptedUserInteraction& Ui() { return m_ui; }
    CCorvelMarqueeApp& App() { return *m_app; }
    // Makes the application object anew over the same folders and settings.
    CCorvelMarqueeApp& Restart();

private:
    QTemporaryDir m_dir;
    CScriptedUserInteraction m_ui;
    std::unique_ptr<CCorvelMarqueeApp> m_app;
};

// Links the files of from that match patterns into to (made when missing).
void LinkFiles(const QString& from, const QString& to, const QStringList& patterns);

// Links the PLC drivers the build made (PLC_DLLs/*.so and QZEther.so) into
// programFolder, as an installation places them beside the program.
void InstallBuiltPlcDrivers(const QString& programFolder);

// Lets queued events (timers the start-up set) run for that long.
void ProcessEventsFor(int milliseconds);

// A file's bytes; "<missing>" when it cannot be read, so that a file gone
// differs from an empty one.
QByteArray FileBytesOrMissing(const QString& path);
