#include "ui/marquee/commprogdlg.h"

#include "ui_commprogdlg.h"

CCommProgDlg::CCommProgDlg(QString statusText, Operation operation, QWidget* parent)
    : QDialog(parent),
      m_ui(std::make_unique<Ui::CCommProgDlg>()),
      m_statusText(std::move(statusText)),
      m_operation(std::move(operation))
{
    m_ui->setupUi(this);
    setWindowModality(Qt::ApplicationModal);
    m_ui->progress->SetRange(0, 100);
    m_ui->progress->SetStep(10);
    m_timer.setInterval(kTickMilliseconds);
    connect(&m_timer, &QTimer::timeout, this, &CCommProgDlg::Tick);
}

CCommProgDlg::~CCommProgDlg() = default;

QString CCommProgDlg::StatusText() const
{
    return m_ui->status->text();
}

void CCommProgDlg::Tick()
{
    if (m_done) {
        m_timer.stop();
        m_ui->progress->SetPos(100);
        accept();
        return;
    }
    if (m_started) {
        // Wraps round while the marquee takes its time.
        if (m_ui->progress->GetPos() >= 100)
            m_ui->progress->SetPos(0);
        m_ui->progress->StepIt();
        return;
    }
    m_started = true;
    m_ui->status->setText(m_statusText);
    // A timer is not delivered again while its own handler runs: the
    // operation goes on a single shot and the ticks keep stepping the bar.
    QTimer::singleShot(0, this, [this] {
        m_result = m_operation(m_comm, [this](const QString& text) { m_ui->status->setText(text); });
        m_done = true;
    });
}

void CCommProgDlg::reject()
{
    // The operation runs to its end; the window closes after it.
}

bool CCommProgDlg::Run()
{
    m_timer.start();
    exec();
    return m_result;
}

bool RunCommOperation(QWidget* parent, const QString& statusText, const CCommProgDlg::Operation& operation)
{
    CCommProgDlg dialog(statusText, operation, parent);
    return dialog.Run();
}
