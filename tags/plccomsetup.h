#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

class CPlcDriverManager;
class CTagDatabase;

// "PLC Com Setup": the driver's own set-up window for one PLC of the open
// project, and what the editor owes the tags afterwards. The driver cannot see
// the tags, so once it has written its settings every tag of that PLC is
// validated again; when some lost their address the user is asked once (33200)
// to make them internal or to put the set-up back as it was.
class CPlcComSetup final {
public:
    enum class Outcome {
        Unchanged,         // no window, Cancel in it, or a failed write
        Changed,           // new settings, every tag still valid
        TagsMadeInternal,  // new settings, the named tags made internal
        Restored,          // Cancel of 33200: the files are as they were
    };

    CPlcComSetup(CPlcDriverManager& drivers, CTagDatabase& tags) : m_drivers(drivers), m_tags(tags) {}

    // The driver's window for plc, then the tags checked.
    Outcome Run(int plc);
    // Settings made for plc before the project was open (the start-up
    // dialog): the attribute file takes attributeFile, and "Temp.cfg"
    // configurationFile when one is given; then the tags are checked as after
    // the window.
    Outcome Apply(int plc, const QByteArray& attributeFile, const QByteArray& configurationFile = {});

    // Names of the tags of plc whose address the driver no longer takes.
    QStringList InvalidTagNames(int plc);

private:
    struct FileCopy {
        QString path;
        std::optional<QByteArray> bytes;  // none: there was no file
    };
    static FileCopy Take(const QString& path);
    static bool PutBack(const FileCopy& copy);
    // After new settings are in the files: the tags checked, 33200 asked
    // when some lost their address, the copies put back on its Cancel.
    Outcome Settle(int plc, const FileCopy& attributes, const FileCopy& configuration);

    CPlcDriverManager& m_drivers;
    CTagDatabase& m_tags;
};
