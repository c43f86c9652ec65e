/*
 * Offers one check box per PLC driver and uploads the checked ones. accept opens the online link
 * and runs CPlcDriverUpload to completion while m_running points at it. reject turns into an abort
 * during that run, and status text from the upload lands in the status label.
 */
#include "ui/marquee/uploadplcdriverdlg.h"

#include <QPushButton>

#include "app/corvelmarqueeapp.h"
#include "comm/comminterface.h"
#include "comm/onlinelink.h"
#include "comm/plcdriverupload.h"
#include "tags/plcdrivermanager.h"
#include "ui_uploadplcdriverdlg.h"

CUploadPlcDriverDlg::CUploadPlcDriverDlg(CCorvelMarqueeApp& app, QWidget* parent)
    : QDialog(parent), m_app(app), m_ui(std::make_unique<Ui::CUploadPlcDriverDlg>())
{
    m_ui->setupUi(this);
    CPlcDriverManager& drivers = app.PlcDrivers();
    m_ui->checkPlc1->setText(drivers.PlcName(1));
    m_ui->checkPlc1->setChecked(true);
    m_ui->checkPlc2->setText(QStringLiteral("PLC 2 Driver: ") + drivers.PlcName(2));
    // The second box is hidden when there is no second PLC, and accept then ignores its checked
    // state.
    m_ui->checkPlc2->setVisible(drivers.HasSecondPlc());
    m_ui->progressBar->SetRange(0, 100);
    m_ui->progressBar->hide();
}

CUploadPlcDriverDlg::~CUploadPlcDriverDlg() = default;

void CUploadPlcDriverDlg::SetSelection(bool plc1, bool plc2)
{
    m_ui->checkPlc1->setChecked(plc1);
    m_ui->checkPlc2->setChecked(plc2);
}

QString CUploadPlcDriverDlg::StatusText() const
{
    return m_ui->labelStatus->text();
}

void CUploadPlcDriverDlg::accept()
{
    // An OK that arrives while an upload is running is ignored.
    if (m_running)
        return;
    const bool plc1 = m_ui->checkPlc1->isChecked();
    // isVisibleTo reads the box's own visibility, so the answer does not depend on whether the
    // dialog itself is on screen yet.
    const bool plc2 = m_ui->checkPlc2->isVisibleTo(this) && m_ui->checkPlc2->isChecked();
    CCommInterface comm(m_ui->progressBar);
    if (!UseOnlineLink(m_app, comm))
        return;
    CPlcDriverUpload upload(m_app, comm, m_ui->progressBar);
    upload.SetStatusSink([this](const QString& text) { m_ui->labelStatus->setText(text); });
    QPushButton* ok = m_ui->buttonBox->button(QDialogButtonBox::Ok);
    QPushButton* cancel = m_ui->buttonBox->button(QDialogButtonBox::Cancel);
    // The controls are locked only when at least one driver is checked, but Run is still called
    // with both false.
    if (plc1 || plc2) {
        ok->setEnabled(false);
        m_ui->groupDrivers->setEnabled(false);
        cancel->setText(QStringLiteral("Abort"));
        m_ui->progressBar->show();
    }
    // m_running points at an object on this stack frame, so it is cleared as soon as Run returns;
    // reject reads it to choose between aborting and closing.
    m_running = &upload;
    const bool uploaded = upload.Run(plc1, plc2);
    m_running = nullptr;
    ok->setEnabled(true);
    m_ui->groupDrivers->setEnabled(true);
    cancel->setText(QStringLiteral("Cancel"));
    // A failed or aborted upload leaves the dialog open with its controls restored.
    if (uploaded)
        QDialog::accept();
}

void CUploadPlcDriverDlg::reject()
{
    if (m_running) {
        m_running->Abort();
        return;
    }
    QDialog::reject();
}
