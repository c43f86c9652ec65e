/*
 * Runs the project write to the marquee in a dialog with Start and a button that reads Cancel,
 * then Abort, then OK. Start calls CProjectWriter::Write and waits for it. While the write runs, a
 * 20 ms timer keeps the button's enabled state in line with CanAbort, or keeps aborting once an
 * abort was asked for. ShowResult then moves the state to Done or Failed, and a pending abort
 * closes the dialog. RunUploadProgressDlg supplies a one-second settling pause that keeps events
 * flowing.
 */
#include "ui/marquee/uploadprogressdlg.h"

#include <QFileInfo>
#include <QStyle>
#include <QEventLoop>
#include <QVBoxLayout>

#include "app/corvelmarqueeapp.h"
#include "base/messageids.h"
#include "base/showmessage.h"
#include "tags/plcdrivermanager.h"
#include "ui/marquee/commselectiondlg.h"
#include "ui_uploadprogressdlg.h"

namespace {

constexpr int kWatchMilliseconds = 20;
constexpr int kLinkIconSize = 16;

// The driver's name; its longer description goes to the tooltip.
void ShowPlc(QLabel& label, const CPlcDriverManager& drivers, int plc)
{
    // A missing driver leaves both the text and the tooltip empty.
    const PLC_DLL_LIST* driver = drivers.Driver(plc);
    label.setText(driver ? driver->name : QString());
    label.setToolTip(driver ? driver->description : QString());
}

QString ProjectNameOf(const CCorvelMarqueeApp& app)
{
    // A non-empty single-file path wins over the current project path. completeBaseName drops only
    // the last suffix, so a.b.ext shows as a.b.
    const QString path = app.SingleFilePath().isEmpty() ? app.CurrentProjectPath() : app.SingleFilePath();
    return QFileInfo(path).completeBaseName();
}

}  // namespace

CUploadProgressDlg::CUploadProgressDlg(CCorvelMarqueeApp& app, QWidget* parent, CProjectWriter::SecondWait secondWait)
    : QDialog(parent),
      m_app(app),
      m_ui(std::make_unique<Ui::CUploadProgressDlg>()),
      m_comm(nullptr)
{
    m_ui->setupUi(this);
    auto* frameLayout = new QVBoxLayout(m_ui->panelFrame);
    m_panel = new CCommSelectionDlg(app, m_ui->panelFrame);
    frameLayout->addWidget(m_panel);
    frameLayout->addStretch();

    // m_comm is declared before m_writer, so it already exists when the writer is built from it.
    m_writer = std::make_unique<CProjectWriter>(app, m_comm, m_ui->progress);
    m_writer->SetStatusSink([this](const QString& text) { m_ui->status->setText(text); });
    // Without a supplied wait the writer keeps its own.
    if (secondWait)
        m_writer->SetSecondWait(std::move(secondWait));

    m_ui->projectName->setText(ProjectNameOf(app));
    ShowPlc(*m_ui->plc1, app.PlcDrivers(), 1);
    // The PLC 2 row and its caption are shown only when a driver exists for PLC 2.
    const bool twoPlcs = app.PlcDrivers().Driver(2) != nullptr;
    ShowPlc(*m_ui->plc2, app.PlcDrivers(), 2);
    m_ui->plc2->setVisible(twoPlcs);
    m_ui->plc2Label->setVisible(twoPlcs);
    m_ui->progress->hide();

    connect(m_ui->start, &QPushButton::clicked, this, &CUploadProgressDlg::Start);
    connect(m_ui->cancel, &QPushButton::clicked, this, &CUploadProgressDlg::OnCancel);
    m_watch.setInterval(kWatchMilliseconds);
    connect(&m_watch, &QTimer::timeout, this, &CUploadProgressDlg::FollowAbortState);

    // Start and Cancel come first in the tab chain, ahead of the connection panel.
    setTabOrder(m_ui->start, m_ui->cancel);
    setTabOrder(m_ui->cancel, m_panel);
    m_ui->start->setFocus();
}

CUploadProgressDlg::~CUploadProgressDlg() = default;

void CUploadProgressDlg::SetBusy(bool busy)
{
    m_ui->start->setEnabled(!busy);
    // The modem's set-up must not change under a running write.
    m_panel->ConfigurationButton().setEnabled(!busy);
    // The whole panel is locked as well as its configuration button.
    m_panel->setEnabled(!busy);
}

void CUploadProgressDlg::Start()
{
    // Only a running write blocks a new one; Start may be called again after Done or Failed.
    if (m_state == State::Writing)
        return;
    m_state = State::Writing;
    // Clears any abort request left over from an earlier run.
    m_closeWhenStopped = false;
    m_ui->progress->show();
    m_ui->progress->setValue(m_ui->progress->minimum());
    SetBusy(true);
    m_ui->cancel->setText(MessageText(IDS_ABORT));
    m_watch.start();
    // Blocks until the write ends; the watch timer fires only through the event handling done
    // during the writer's waits.
    const ProjectWriteResult result = m_writer->Write();
    m_watch.stop();
    ShowResult(result);
    // An abort pressed during the write closes the dialog only now, after the result has been
    // shown.
    if (m_closeWhenStopped)
        QDialog::reject();
}

void CUploadProgressDlg::ShowResult(const ProjectWriteResult& result)
{
    // Re-enables the button that an abort request or CanAbort may have disabled.
    m_ui->cancel->setEnabled(true);
    // Empty result fields keep what the labels showed before, so a run that read nothing does not
    // blank earlier values.
    if (!result.totalMemory.isEmpty())
        m_ui->totalMemory->setText(result.totalMemory);
    if (!result.freeMemory.isEmpty())
        m_ui->freeMemory->setText(result.freeMemory);
    if (!result.firmwareRevision.isEmpty())
        m_ui->firmware->setText(result.firmwareRevision);
    m_ui->plcLink->setText(result.plcLink);
    // Only the exact text "Connected" shows the icon, taken from the theme or else the standard
    // apply icon; any other text clears it.
    const bool linked = result.plcLink == QLatin1String("Connected");
    m_ui->plcLinkIcon->setPixmap(
        linked ? QIcon::fromTheme(QStringLiteral("network-transmit-receive"),
                                  style()->standardIcon(QStyle::SP_DialogApplyButton))
                     .pixmap(kLinkIconSize, kLinkIconSize)
               : QPixmap());
    if (result.success) {
        m_state = State::Done;
        m_ui->cancel->setText(QStringLiteral("OK"));
        m_ui->progress->hide();
        m_ui->start->setEnabled(false);
        m_ui->cancel->setFocus();
        return;
    }
    // A failed write may be started again; the button keeps reading "Abort".
    m_state = State::Failed;
    SetBusy(false);
    // The bar is hidden again when the status line still reads the start prompt.
    if (m_ui->status->text() == QLatin1String("Press START to write program to Marquee"))
        m_ui->progress->hide();
}

void CUploadProgressDlg::FollowAbortState()
{
    // After an abort request this branch always runs, so the button stays disabled until the write
    // ends.
    if (m_closeWhenStopped)
        m_writer->Abort();
    else
        m_ui->cancel->setEnabled(m_writer->CanAbort());
}

void CUploadProgressDlg::OnCancel()
{
    // Outside a write, the button, whether it reads Cancel or OK, just closes.
    if (m_state != State::Writing) {
        QDialog::reject();
        return;
    }
    // A press while the current step cannot be cut short does nothing.
    if (!m_writer->CanAbort())
        return;
    m_closeWhenStopped = true;
    m_ui->cancel->setEnabled(false);
    m_writer->Abort();
}

void CUploadProgressDlg::reject()
{
    // Escape and the close box act as the button does.
    OnCancel();
}

void RunUploadProgressDlg(CCorvelMarqueeApp& app, QWidget* parent)
{
    // The window stays live through the settling pauses.
    CUploadProgressDlg dialog(app, parent, [] {
        QEventLoop pause;
        QTimer::singleShot(1000, &pause, &QEventLoop::quit);
        pause.exec();
    });
    dialog.exec();
}
