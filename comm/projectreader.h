#pragma once

#include <QString>
#include <functional>

class CCommInterface;
class CCorvelMarqueeApp;
class CTextProgressCtrl;

// The temporary files a read leaves, all named after one base path (without
// extension): each part of the marquee's program as it came.
namespace readbackfiles {

inline const QString kProjectAttributes = QStringLiteral(".$mq");
inline const QString kPlc1Attributes = QStringLiteral(".$tr");
inline const QString kPlc2Attributes = QStringLiteral(".$ts");
inline const QString kTagDatabase = QStringLiteral(".$ap");
inline const QString kMessages = QStringLiteral(".$lr");
inline const QString kPowerUpMessages = QStringLiteral(".$md");
// The network groups, kept as the project's group file would be.
inline const QString kGroups = QStringLiteral(".grp");

inline QString PathOf(const QString& base, const QString& extension) { return base + extension; }

}  // namespace readbackfiles

// Reads the marquee's whole program into temporary files: PLC attributes,
// tags, project attributes, both message lists and, for network marquees,
// the groups. Every failure has been shown when Read returns false; the files
// written so far stay.
class CProjectReader {
public:
    using StatusSink = std::function<void(const QString&)>;

    CProjectReader(CCorvelMarqueeApp& app, CCommInterface& comm, CTextProgressCtrl* progress);

    void SetStatusSink(StatusSink sink) { m_statusSink = std::move(sink); }

    // tempBase: folder and base name the temporary files take their names from.
    bool Read(const QString& tempBase);
    // Ends the running command (status 212); the read stops before its next step.
    void Abort();

    // The line the read's dialog ends with.
    static QString ResultText(bool success);

private:
    void Status(const QString& text) const;
    // Shows the step's text; false (after 212) once the read was aborted.
    bool Step(const QString& text);

    CCorvelMarqueeApp& m_app;
    CCommInterface& m_comm;
    CTextProgressCtrl* m_progress;
    StatusSink m_statusSink;
    bool m_aborted = false;
};
