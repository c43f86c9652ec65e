/*
 * Drives one download of the marquee's project into the on-line working files and cleans up after
 * a failed or aborted one. Run clears the working files, runs DownloadProject through m_reader
 * and, on success, records the PLCs now loaded. Abort flags the run and repeats the stop to the
 * reader every 20 ms until Run returns and stops the timer.
 */
#include "ui/project/onlineprojectread.h"

#include "app/corvelmarqueeapp.h"
#include <QFile>
#include <QFileInfo>

#include "comm/downloadedproject.h"

namespace {
constexpr int kAbortRepeatMilliseconds = 20;
}  // namespace

COnlineProjectRead::COnlineProjectRead(CCorvelMarqueeApp& app, CTextProgressCtrl* progress)
    : m_app(app), m_comm(progress), m_reader(app, m_comm, progress)
{
    m_abortRepeat.setInterval(kAbortRepeatMilliseconds);
    QObject::connect(&m_abortRepeat, &QTimer::timeout, [this] { m_reader.Abort(); });
}

void COnlineProjectRead::Abort()
{
    if (!m_running || m_aborted)
        return;
    m_aborted = true;
    m_reader.Abort();
    m_abortRepeat.start();
}

bool COnlineProjectRead::Run()
{
    if (m_app.IsProjectOpen() || m_running)
        return false;
    m_running = true;
    m_aborted = false;
    m_plcs = PlcChoice();
    const QString mainPath = m_app.OnlineWorkingPath();
    m_app.RemoveOnlineWorkingFiles();
    const bool read = DownloadProject(m_app, m_reader, mainPath);
    m_abortRepeat.stop();
    m_running = false;
    if (!read || m_aborted) {
        RemoveDownloadedFiles(mainPath);
        const QFileInfo main(mainPath);
        // Example: a main path /w/online.prj gives the base /w/online, beside which both PLC
        // attribute files are removed.
        const QString tempBase = main.path() + QLatin1Char('/') + main.completeBaseName();
        for (const QString& extension : {readbackfiles::kPlc1Attributes, readbackfiles::kPlc2Attributes})
            QFile::remove(readbackfiles::PathOf(tempBase, extension));
        m_app.RemoveOnlineWorkingFiles();
        m_app.PlcDrivers().Reset();
        return false;
    }
    m_plcs = CurrentPlcChoice(m_app);
    return true;
}
