/*
 * Runs the marquee memory test. The RAM and Flash boxes give the test kind, and OK opens the
 * on-line link and asks before the marquee program is cleared. The test then runs within accept,
 * with the buttons hidden and the selection disabled. The stepper timer is started before the test
 * and stopped after it. Cancel during a run aborts the link instead of closing the dialog.
 */
#include "ui/marquee/diagnosticsdlg.h"

#include <QPushButton>

#include "base/messageids.h"
#include "base/showmessage.h"
#include "comm/comminterface.h"
#include "comm/onlinelink.h"
#include "ui_diagnosticsdlg.h"

namespace {
constexpr int kStepMilliseconds = 100;
// About three minutes of 100 ms steps fill the bar once.
constexpr int kStepsInThreeMinutes = 1800;
}  // namespace

CDiagnosticsDlg::CDiagnosticsDlg(CCorvelMarqueeApp& app, QWidget* parent)
    : QDialog(parent), m_app(app), m_ui(std::make_unique<Ui::CDiagnosticsDlg>())
{
    m_ui->setupUi(this);
    m_ui->labelStatus->hide();
    m_ui->progressBar->hide();
    m_ui->progressBar->SetRange(0, kStepsInThreeMinutes);
    m_ui->progressBar->SetStep(1);
    m_stepper.setInterval(kStepMilliseconds);
    connect(&m_stepper, &QTimer::timeout, this, [this] { m_ui->progressBar->StepIt(); });
}

CDiagnosticsDlg::~CDiagnosticsDlg() = default;

void CDiagnosticsDlg::SetSelection(bool ram, bool flash)
{
    m_ui->checkRam->setChecked(ram);
    m_ui->checkFlash->setChecked(flash);
}

void CDiagnosticsDlg::accept()
{
    // A second OK during a run is ignored.
    if (m_running)
        return;
    const std::optional<quint8> kind =
        memorytest::KindFor(m_ui->checkRam->isChecked(), m_ui->checkFlash->isChecked());
    // With neither box checked there is no kind, so the user is asked to choose one.
    if (!kind) {
        ShowMessage(IDS_SELECT_MEMORY_TEST_TYPE, MessageBoxType::Ok | MessageBoxType::IconInformation);
        return;
    }
    // The bar is the dialog's own: the command layer leaves it to the timer.
    m_comm = std::make_unique<CCommInterface>();
    // If the link cannot be used, the dialog stays open and nothing has started.
    if (!UseOnlineLink(m_app, *m_comm))
        return;
    if (ShowMessage(IDS_ASK_CLEAR_MARQUEE_PROGRAM, MessageBoxType::YesNo | MessageBoxType::IconQuestion) !=
        MessageBoxButton::Yes)
        return;
    m_running = true;
    m_ui->buttonBox->hide();
    m_ui->groupSelection->setEnabled(false);
    m_ui->labelStatus->show();
    m_ui->progressBar->show();
    m_ui->progressBar->SetPos(0);
    m_stepper.start();
    m_result = memorytest::Run(*m_comm, *kind);
    m_stepper.stop();
    // The link is released and m_running cleared before the result is shown, so a later Cancel
    // closes the dialog normally.
    m_comm.reset();
    m_running = false;
    memorytest::ShowResult(*m_result);
    QDialog::accept();
}

void CDiagnosticsDlg::reject()
{
    if (m_running) {
        // During a run, Cancel only aborts the link. The dialog closes when the test returns and
        // accept finishes.
        m_comm->Abort();
        return;
    }
    QDialog::reject();
}
