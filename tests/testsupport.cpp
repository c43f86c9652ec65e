/*
 * Test helpers: an application object whose settings and folders live in a temporary directory,
 * with its user interaction scripted, plus small file and event-loop utilities. The application is
 * built from Environment() over m_dir and keeps the same m_ui across restarts, so scripted answers
 * and recorded messages carry over.
 */
#include "testsupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

TestApplication::TestApplication()
{
    if (!m_dir.isValid())
        throw std::runtime_error("no scratch directory");
    m_app = std::make_unique<CCorvelMarqueeApp>(Environment(), m_ui);
}

TestApplication::~TestApplication() = default;

AppEnvironment TestApplication::Environment() const
{
    return AppEnvironment::InScratchFolder(m_dir.path());
}

CCorvelMarqueeApp& TestApplication::Restart()
{
    // The old object is destroyed before the new one is made, so two applications never hold the
    // same scratch folders at once.
    m_app.reset();
    m_app = std::make_unique<CCorvelMarqueeApp>(Environment(), m_ui);
    return *m_app;
}

void LinkFiles(const QString& from, const QString& to, const QStringList& patterns)
{
    QDir().mkpath(to);
    for (const QFileInfo& file : QDir(from).entryInfoList(patterns, QDir::Files))
        QFile::link(file.absoluteFilePath(), QDir(to).filePath(file.fileName()));
}

void InstallBuiltPlcDrivers(const QString& programFolder)
{
    const QString built = QStringLiteral(VELLIX_BUILT_PROGRAM_DIR);
    LinkFiles(built + QStringLiteral("/PLC_DLLs"), QDir(programFolder).filePath(QStringLiteral("PLC_DLLs")),
              {QStringLiteral("*.so")});
    LinkFiles(built, programFolder, {QStringLiteral("QZEther.so")});
}

void ProcessEventsFor(int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    // Events run in slices of at most 10 ms until the time is spent, so the wait can overrun by up
    // to one slice.
    while (timer.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

QByteArray FileBytesOrMissing(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}
