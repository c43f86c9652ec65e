#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>
#include <optional>

class CCommInterface;
class CCorvelMarqueeApp;
class CTextProgressCtrl;
class MarqueeInfo;

// What a finished (or stopped) write leaves on the screen.
struct ProjectWriteResult {
    bool success = false;
    QString totalMemory;
    QString freeMemory;
    QString firmwareRevision;
    QString plcLink = QStringLiteral("Not Connected");
    // The user memory the project takes, as checked before the marquee was cleared.
    quint32 projectBytes = 0;
};

// Writes the open project into the marquee: checks the model and ports,
// clears the marquee, sends drivers, PLC attributes, tags, attributes,
// messages and groups, warm-starts and optionally copies to flash. Failures
// are shown where they happen, followed by the C58 line in the status.
class CProjectWriter {
public:
    using StatusSink = std::function<void(const QString&)>;
    // One of the thirty one-second pauses the Quorra family needs to settle.
    using SecondWait = std::function<void()>;
    // The marquee memory the project will take, in bytes.
    using SizeOfProject = std::function<quint32()>;

    CProjectWriter(CCorvelMarqueeApp& app, CCommInterface& comm, CTextProgressCtrl* progress);

    void SetStatusSink(StatusSink sink) { m_statusSink = std::move(sink); }
    void SetSecondWait(SecondWait wait) { m_secondWait = std::move(wait); }
    void SetSizeOfProject(SizeOfProject size) { m_sizeOfProject = std::move(size); }

    ProjectWriteResult Write();
    // Ends the running command (status 212) unless the step must not be cut short.
    void Abort();
    bool CanAbort() const { return m_abortEnabled; }

    // The bytes of the images the write sends that stay in user memory.
    static quint32 ProjectBytes(CCorvelMarqueeApp& app);

private:
    // What can be known before the marquee is touched: a PLC, its driver
    // files, every message record, every compiled expression.
    bool PassesPreflight() const;
    bool HasPlc() const;
    bool DriverFilesPresent() const;
    bool MessageRecordsBuild() const;
    // Every expression tag has its compiled words; E10 names the first that has none.
    bool ExpressionsCompiled() const;
    bool PrepareQZEther();
    void CommitEthernetConfiguration();
    bool CheckPorts();
    bool CheckModel(const MarqueeInfo& info);
    bool FitsInMarquee(const MarqueeInfo& info, ProjectWriteResult& result);
    bool WriteDriver(int plc);
    bool WritePlcAttributes();
    void ShowMarqueeMemory(ProjectWriteResult& result);
    bool WarmStart(ProjectWriteResult& result);
    void CopyToFlash(bool hasUserFlash);
    void Finalize();
    ProjectWriteResult Fail(ProjectWriteResult result);
    void Status(const QString& text) const;

    CCorvelMarqueeApp& m_app;
    CCommInterface& m_comm;
    CTextProgressCtrl* m_progress;
    StatusSink m_statusSink;
    SecondWait m_secondWait;
    SizeOfProject m_sizeOfProject;
    bool m_abortEnabled = false;
};
