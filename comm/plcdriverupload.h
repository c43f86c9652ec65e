#pragma once

#include <QString>
#include <functional>

class CCommInterface;
class CCorvelMarqueeApp;
class CTextProgressCtrl;

// Sends the project's PLC driver(s) into the marquee without the rest of the
// project, after checking that the marquee is the project's model.
class CPlcDriverUpload {
public:
    using StatusSink = std::function<void(const QString&)>;

    CPlcDriverUpload(CCorvelMarqueeApp& app, CCommInterface& comm, CTextProgressCtrl* progress = nullptr);

    void SetStatusSink(StatusSink sink) { m_statusSink = std::move(sink); }
    // The driver name a box of the dialog shows for PLC 1 or 2.
    QString DriverName(int plc) const;

    // The checked PLCs in order; false after the message that says why.
    bool Run(bool plc1, bool plc2);
    void Abort();

private:
    bool Upload(int plc);
    void Status(const QString& text) const;

    CCorvelMarqueeApp& m_app;
    CCommInterface& m_comm;
    CTextProgressCtrl* m_progress;
    StatusSink m_statusSink;
};
