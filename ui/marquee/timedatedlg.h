#pragma once

#include <QDateTime>
#include <QDialog>
#include <QTimer>
#include <functional>
#include <memory>

#include "comm/clockrecord.h"

namespace Ui {
class CTimeDateDlg;
}

// "Time and Date": the marquee's clock as it was read, and pickers that
// follow the PC clock each second (until the user changes one) with the
// 24-hour choice; "Send to Marquee" sends what the pickers hold.
class CTimeDateDlg final : public QDialog {
    Q_OBJECT
public:
    // Sends a clock record to the marquee; true when it took it.
    using Sender = std::function<bool(const ClockRecord&)>;
    // The PC's clock, replaceable for tests.
    using Now = std::function<QDateTime()>;

    CTimeDateDlg(const ClockRecord& marqueeClock, Sender sender, QWidget* parent = nullptr, Now now = {});
    ~CTimeDateDlg() override;

    // The record the pickers and the check box make.
    ClockRecord PickedClock() const;
    // Send to Marquee, as its button does; the sender's result.
    bool Send();

private:
    void FollowPcClock();

    std::unique_ptr<Ui::CTimeDateDlg> m_ui;
    Sender m_sender;
    Now m_now;
    QTimer m_clockTimer;
    bool m_following = true;
    bool m_settingPickers = false;
};
