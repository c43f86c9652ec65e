#pragma once

#include <QString>
#include <functional>
#include <optional>

#include "comm/marqueeinfo.h"
#include "comm/secondcountdown.h"

class CCommInterface;
class CCorvelMarqueeApp;
class CTextProgressCtrl;

// "File Revision" of a firmware file: its name after the last "\" or "/",
// then after its last "_", read as a letter and a number ("DARozired_D5.hex"
// gives "D.5"). None when the name does not follow the rule.
std::optional<QString> FirmwareFileRevision(const QString& path);

// Loads a new firmware into the marquee. The Quorra family takes the file as
// command-104 packets and needs 50 seconds to finish; the other families go
// through execute boot (62), the library's upload and 63.
class CFirmwareUpgrade {
public:
    using StatusSink = std::function<void(const QString&)>;
    static constexpr int kFinalizingSeconds = 50;
    // Over the QZEther card the boot software must be at least this revision.
    static constexpr char kLowestQZEtherBootLetter = 'D';

    CFirmwareUpgrade(CCorvelMarqueeApp& app, CCommInterface& comm, CTextProgressCtrl* progress = nullptr);

    void SetStatusSink(StatusSink sink) { m_statusSink = std::move(sink); }
    void SetSecondWait(SecondWait wait) { m_secondWait = std::move(wait); }

    // The checks before the upgrade: a file, the project's model, and over
    // the QZEther card the boot revision. Keeps the marquee's information.
    bool Check(const QString& file);
    const std::optional<MarqueeInfo>& Info() const { return m_info; }
    // "Marquee Revision" from the information read by Check: "%c.%d".
    QString MarqueeRevisionText() const;

    // Sends the file; every step's text goes to the status sink, and a failure
    // ends with C54 or C55 there.
    bool Run(const QString& file);
    // Ends the running transfer.
    void Abort();

private:
    bool IsQuorra() const;
    bool Fail(int messageId);
    void Status(const QString& text) const;
    bool SendFile(const QString& file, bool quorra);
    void Finalize();

    CCorvelMarqueeApp& m_app;
    CCommInterface& m_comm;
    CTextProgressCtrl* m_progress;
    StatusSink m_statusSink;
    SecondWait m_secondWait;
    std::optional<MarqueeInfo> m_info;
};
