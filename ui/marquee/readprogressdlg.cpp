/*
 * Shows a read of the marquee's project with one button that is Abort while reading and OK or
 * Cancel afterwards. The read starts on the first show, or directly through Read. Both paths share
 * m_started, so a read runs only once. reject goes through the button's logic, so Escape also
 * aborts a running read.
 */
#include "ui/marquee/readprogressdlg.h"

#include "ui_readprogressdlg.h"

namespace {
constexpr int kAbortRepeatMilliseconds = 20;
}  // namespace

CReadProgressDlg::CReadProgressDlg(CCorvelMarqueeApp& app, QString tempBase, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::CReadProgressDlg>()), m_tempBase(std::move(tempBase))
{
    m_ui->setupUi(this);
    m_comm.SetProgress(m_ui->progress);
    m_reader = std::make_unique<CProjectReader>(app, m_comm, m_ui->progress);
    m_reader->SetStatusSink([this](const QString& text) { m_ui->status->setText(text); });
    m_abortRepeat.setInterval(kAbortRepeatMilliseconds);
    connect(&m_abortRepeat, &QTimer::timeout, this, [this] { m_reader->Abort(); });
    connect(m_ui->button, &QPushButton::clicked, this, &CReadProgressDlg::OnButton);
}

CReadProgressDlg::~CReadProgressDlg() = default;

void CReadProgressDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!m_started)
        QTimer::singleShot(0, this, [this] { Read(); });
}

bool CReadProgressDlg::Read()
{
    // A second call returns the stored result instead of reading again.
    if (m_started)
        return m_succeeded;
    m_started = true;
    m_running = true;
    m_ui->button->setText(QStringLiteral("&Abort"));
    m_succeeded = m_reader->Read(m_tempBase);
    m_abortRepeat.stop();
    m_running = false;
    if (m_succeeded)
        m_ui->progress->SetPos(100);
    m_ui->status->clear();
    m_ui->result->setText(CProjectReader::ResultText(m_succeeded));
    m_ui->button->setText(m_succeeded ? QStringLiteral("OK") : QStringLiteral("Cancel"));
    m_ui->button->setFocus();
    return m_succeeded;
}

void CReadProgressDlg::OnButton()
{
    if (m_running) {
        // The button is disabled so further presses do nothing. The timer then repeats the abort
        // every 20 ms until Read returns and stops it.
        m_ui->button->setEnabled(false);
        m_reader->Abort();
        m_abortRepeat.start();
        return;
    }
    // OK accepts; Cancel rejects through the base class, because this class's reject would come
    // back here.
    if (m_succeeded)
        accept();
    else
        QDialog::reject();
}

void CReadProgressDlg::reject()
{
    OnButton();
}
