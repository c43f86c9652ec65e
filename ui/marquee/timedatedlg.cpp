/*
 * Shows the marquee's clock as read and lets the user pick a time and date to send. A one-second
 * timer copies the PC clock, or the injected Now function, into the pickers until the user edits
 * one. Send disables OK and Send while the Sender callback runs and restores them afterwards.
 */
#include "ui/marquee/timedatedlg.h"

#include <QPushButton>

#include "ui_timedatedlg.h"

namespace {
constexpr int kClockTickMilliseconds = 1000;
}  // namespace

CTimeDateDlg::CTimeDateDlg(const ClockRecord& marqueeClock, Sender sender, QWidget* parent, Now now)
    : QDialog(parent),
      m_ui(std::make_unique<Ui::CTimeDateDlg>()),
      m_sender(std::move(sender)),
      m_now(now ? std::move(now) : Now([] { return QDateTime::currentDateTime(); }))
{
    m_ui->setupUi(this);
    m_ui->marqueeTime->setText(marqueeClock.TimeText());
    m_ui->marqueeDate->setText(marqueeClock.DateText());
    m_ui->sending->hide();
    FollowPcClock();
    // A picker the user has touched keeps the user's value.
    const auto stopFollowing = [this] {
        // m_settingPickers is raised only while FollowPcClock writes the pickers, so their change
        // signals from that write are not taken as the user's edit.
        if (!m_settingPickers)
            m_following = false;
    };
    connect(m_ui->time, &QTimeEdit::timeChanged, this, stopFollowing);
    connect(m_ui->date, &QDateEdit::dateChanged, this, stopFollowing);
    connect(m_ui->send, &QPushButton::clicked, this, &CTimeDateDlg::Send);
    m_clockTimer.setInterval(kClockTickMilliseconds);
    connect(&m_clockTimer, &QTimer::timeout, this, &CTimeDateDlg::FollowPcClock);
    m_clockTimer.start();
    m_ui->buttonBox->button(QDialogButtonBox::Ok)->setFocus();
}

CTimeDateDlg::~CTimeDateDlg() = default;

void CTimeDateDlg::FollowPcClock()
{
    if (!m_following)
        return;
    const QDateTime now = m_now();
    m_settingPickers = true;
    m_ui->time->setTime(now.time());
    m_ui->date->setDate(now.date());
    m_settingPickers = false;
}

ClockRecord CTimeDateDlg::PickedClock() const
{
    // The picked date and time are joined into one local QDateTime; the check box chooses the
    // 24-hour form of the record.
    return ClockRecord::FromDateTime(QDateTime(m_ui->date->date(), m_ui->time->time()),
                                     m_ui->twentyFourHour->isChecked());
}

bool CTimeDateDlg::Send()
{
    QPushButton* ok = m_ui->buttonBox->button(QDialogButtonBox::Ok);
    ok->setEnabled(false);
    m_ui->send->setEnabled(false);
    m_ui->sending->show();
    // Without a sender the result is false and nothing is sent; the controls come back either way.
    const bool sent = m_sender && m_sender(PickedClock());
    m_ui->sending->hide();
    m_ui->send->setEnabled(true);
    ok->setEnabled(true);
    return sent;
}
