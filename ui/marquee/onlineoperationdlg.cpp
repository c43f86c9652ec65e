/*
 * A modal window runs one operation on its connection, with a timer driving start, progress and
 * close. The operation is called on the first tick. Later ticks step the bar, and the tick after
 * completion fills the bar and accepts. While the operation runs, Abort and reject only ask the
 * connection to abort.
 */
#include "ui/marquee/onlineoperationdlg.h"

#include <QPushButton>

#include "comm/comminterface.h"
#include "ui/common/textprogressbar.h"
#include "ui_onlineoperationdlg.h"

namespace {
constexpr int kTickMilliseconds = 100;
}  // namespace

COnlineOperationDlg::COnlineOperationDlg(QString statusText, Operation operation, QWidget* parent)
    : QDialog(parent),
      m_ui(std::make_unique<Ui::COnlineOperationDlg>()),
      m_statusText(std::move(statusText)),
      m_operation(std::move(operation))
{
    m_ui->setupUi(this);
    // The connection gets the bar, and its status texts go to the label.
    m_comm = std::make_unique<CCommInterface>(m_ui->progressBar);
    m_comm->SetStatusSink([this](const QString& text) { SetStatus(text); });
    m_ui->progressBar->SetRange(0, 100);
    // At 5 per 100 ms tick, 20 ticks (2 s) take the bar from 0 to 100.
    m_ui->progressBar->SetStep(5);
    connect(m_ui->buttonAbort, &QPushButton::clicked, this, [this] { m_comm->Abort(); });
    connect(&m_timer, &QTimer::timeout, this, &COnlineOperationDlg::Tick);
    m_timer.setInterval(kTickMilliseconds);
}

COnlineOperationDlg::~COnlineOperationDlg() = default;

void COnlineOperationDlg::SetStatus(const QString& text)
{
    m_ui->labelStatus->setText(text);
}

QString COnlineOperationDlg::StatusText() const
{
    return m_ui->labelStatus->text();
}

bool COnlineOperationDlg::Run()
{
    m_timer.start();
    exec();
    return m_result;
}

void COnlineOperationDlg::Tick()
{
    if (m_done) {
        m_timer.stop();
        m_ui->progressBar->SetPos(m_ui->progressBar->GetRange().second);
        accept();
        return;
    }
    if (m_started) {
        m_ui->progressBar->StepIt();
        return;
    }
    // m_started is set before the operation runs, so ticks that arrive while it runs only step the
    // bar and never start it again.
    m_started = true;
    SetStatus(m_statusText);
    m_result = m_operation(*m_comm, *m_ui->progressBar);
    m_done = true;
}


void COnlineOperationDlg::reject()
{
    // While the operation runs, closing only aborts it; the window closes on the tick after the
    // operation returns.
    if (m_started && !m_done) {
        m_comm->Abort();
        return;
    }
    QDialog::reject();
}
