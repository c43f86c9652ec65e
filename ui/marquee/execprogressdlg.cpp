/*
 * Runs a firmware upgrade in a window that stays open through it. The constructor fills the labels
 * and starts a 100 ms timer that moves the bar only while no upgrade runs. Continue opens the
 * online link and runs CFirmwareUpgrade with the status label as its sink and the second wait. It
 * keeps the running upgrade in m_running so that CancelOrAbort, also reached through reject, can
 * abort it. After a run the Cancel button reads OK on success and then closes with accept;
 * otherwise it reads Cancel.
 */
#include "ui/marquee/execprogressdlg.h"

#include <QDir>
#include <QEventLoop>
#include <QPushButton>

#include "app/corvelmarqueeapp.h"
#include "base/messageids.h"
#include "base/showmessage.h"
#include "comm/comminterface.h"
#include "comm/firmwareupgrade.h"
#include "comm/onlinelink.h"
#include "ui/marquee/execrevisiondlg.h"
#include "ui_execprogressdlg.h"

namespace {
constexpr int kStepMilliseconds = 100;
}  // namespace

CExecProgressDlg::CExecProgressDlg(CCorvelMarqueeApp& app, const QString& file, const std::optional<MarqueeInfo>& info,
                                   QWidget* parent)
    : QDialog(parent), m_app(app), m_ui(std::make_unique<Ui::CExecProgressDlg>())
{
    m_ui->setupUi(this);
    m_ui->labelExplanation->setText(QString::asprintf(
        "%s %s", app.Branding().productName,
        "Editor will upgrade the current firmware in the Marquee by the file shown below and  the user program in  "
        "Marquee will be lost when the firmware is updated. Press CONTINUE to upgrade."));
    m_ui->labelMarqueeRevision->setText(
        info ? QString::asprintf("%c.%d", info->FirmwareLetter(), info->FirmwareNumber()) : QString());
    SetFile(file);
    m_ui->progressBar->SetRange(0, 100);
    // With a step of 2 on a range of 0..100, fifty timer ticks (five seconds) cross the bar.
    m_ui->progressBar->SetStep(2);
    m_stepper.setInterval(kStepMilliseconds);
    connect(&m_stepper, &QTimer::timeout, this, [this] {
        if (!m_running)
            m_ui->progressBar->StepIt();
    });
    m_stepper.start();
    // The window stays live through the Quorra family's finalizing seconds.
    m_secondWait = [] {
        QEventLoop loop;
        QTimer::singleShot(1000, &loop, &QEventLoop::quit);
        loop.exec();
    };
    connect(m_ui->buttonContinue, &QPushButton::clicked, this, &CExecProgressDlg::Continue);
    connect(m_ui->buttonCancel, &QPushButton::clicked, this, &CExecProgressDlg::CancelOrAbort);
    connect(m_ui->buttonDifferentFile, &QPushButton::clicked, this, &CExecProgressDlg::SelectDifferentFile);
}

CExecProgressDlg::~CExecProgressDlg() = default;

void CExecProgressDlg::SetFile(const QString& file)
{
    m_file = file;
    m_ui->labelFile->setText(QDir::toNativeSeparators(file));
    // A name outside the rule shows no revision; the upgrade still runs.
    m_ui->labelFileRevision->setText(FirmwareFileRevision(file).value_or(QStringLiteral("Unknown")));
}

QString CExecProgressDlg::StatusText() const
{
    return m_ui->labelStatus->text();
}

void CExecProgressDlg::SelectDifferentFile()
{
    const QString file = AskFirmwareFile(this, m_app.FirmwareFolder());
    if (!file.isEmpty())
        SetFile(file);
}

bool CExecProgressDlg::Continue()
{
    // Guards against re-entry, since the second wait runs an event loop while Run is busy.
    if (m_running)
        return false;
    // The interface reports its progress on the same bar as the upgrade.
    CCommInterface comm(m_ui->progressBar);
    CFirmwareUpgrade upgrade(m_app, comm, m_ui->progressBar);
    upgrade.SetStatusSink([this](const QString& text) { m_ui->labelStatus->setText(text); });
    upgrade.SetSecondWait(m_secondWait);
    if (m_file.isEmpty())
        return upgrade.Run(m_file);
    if (!UseOnlineLink(m_app, comm))
        return false;
    m_ui->buttonContinue->setEnabled(false);
    m_ui->buttonDifferentFile->setEnabled(false);
    m_ui->buttonCancel->setText(QStringLiteral("Abort"));
    // Points at a local, so m_running is valid only inside this call and is cleared before it
    // returns.
    m_running = &upgrade;
    m_succeeded = upgrade.Run(m_file);
    m_running = nullptr;
    m_ui->buttonCancel->setText(m_succeeded ? QStringLiteral("OK") : QStringLiteral("Cancel"));
    // After a success, Continue and the file button stay off, leaving only OK.
    m_ui->buttonContinue->setEnabled(!m_succeeded);
    m_ui->buttonDifferentFile->setEnabled(!m_succeeded);
    return m_succeeded;
}

void CExecProgressDlg::CancelOrAbort()
{
    // While an upgrade runs, Cancel and the window's close button abort it, and the window stays
    // open until Run returns.
    if (m_running) {
        m_running->Abort();
        return;
    }
    if (m_succeeded)
        accept();
    else
        QDialog::reject();
}

void CExecProgressDlg::reject()
{
    // Escape and the close button come here, so they abort a running upgrade instead of closing
    // over it.
    CancelOrAbort();
}
