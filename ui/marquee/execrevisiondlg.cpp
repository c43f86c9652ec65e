/*
 * Lets the user pick a firmware file and checks it against the connected marquee before an
 * upgrade. AskFirmwareFile is shared with the upgrade window. accept runs CFirmwareUpgrade::Check
 * on the trimmed file name and, only when the check passes, keeps the marquee's information for
 * Info and closes.
 */
#include "ui/marquee/execrevisiondlg.h"

#include <QFileDialog>

#include "app/corvelmarqueeapp.h"
#include "comm/comminterface.h"
#include "comm/firmwareupgrade.h"
#include "ui_execrevisiondlg.h"

QString AskFirmwareFile(QWidget* parent, const QString& folder)
{
    return QFileDialog::getOpenFileName(parent, QStringLiteral("Select Firmware File to Send to Marquee."), folder,
                                        QStringLiteral("Firmware files(*.hex)"));
}

CExecRevisionDlg::CExecRevisionDlg(CCorvelMarqueeApp& app, QWidget* parent)
    : QDialog(parent), m_app(app), m_ui(std::make_unique<Ui::CExecRevisionDlg>())
{
    m_ui->setupUi(this);
    m_ui->labelFolder->setText(QStringLiteral("Firmware is generally stored under following directory:\n") +
                               QDir::toNativeSeparators(app.FirmwareFolder()));
    connect(m_ui->buttonSelect, &QPushButton::clicked, this, &CExecRevisionDlg::SelectFile);
}

CExecRevisionDlg::~CExecRevisionDlg() = default;

void CExecRevisionDlg::SetFile(const QString& file)
{
    m_ui->editFile->setText(file);
}

QString CExecRevisionDlg::File() const
{
    // Trimmed so that spaces around a typed or pasted path do not reach the check.
    return m_ui->editFile->text().trimmed();
}

void CExecRevisionDlg::SelectFile()
{
    const QString file = AskFirmwareFile(this, m_app.FirmwareFolder());
    if (!file.isEmpty())
        SetFile(file);
}

void CExecRevisionDlg::accept()
{
    // The buttons stay off while the check talks to the marquee, so OK cannot start a second
    // check.
    m_ui->buttonBox->setEnabled(false);
    CCommInterface comm;
    CFirmwareUpgrade upgrade(m_app, comm);
    const bool passed = upgrade.Check(File());
    m_ui->buttonBox->setEnabled(true);
    if (!passed)
        return;
    // m_info is set only here, so it stays empty after a failed check or a cancelled dialog.
    m_info = upgrade.Info();
    QDialog::accept();
}
