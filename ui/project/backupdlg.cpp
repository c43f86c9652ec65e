/*
 * Shows the source path and the backup's folder and name, and lets the user browse for another
 * name through m_ask. OK commits the copy through CBackupCopy and closes only on success.
 */
#include "ui/project/backupdlg.h"

#include <QFileDialog>
#include <QFileInfo>

#include "ui_backupdlg.h"

CBackUpDlg::CBackUpDlg(const QString& sourcePath, const QString& productName, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::CBackUpDlg>()), m_copy(sourcePath)
{
    m_ui->setupUi(this);
    m_ui->source->setText(sourcePath);
    // The save dialog opens in the source file's folder, filtered to project files.
    m_ask = [this, productName] {
        return QFileDialog::getSaveFileName(this, tr("Specify the Backup Copy Project Name As"),
                                            QFileInfo(m_copy.SourcePath()).absolutePath(),
                                            QStringLiteral("%1 Projects (*.vlx)").arg(productName));
    };
    connect(m_ui->browse, &QPushButton::clicked, this, [this] {
        m_copy.Browse(m_ask);
        ShowNames();
    });
    connect(m_ui->buttons, &QDialogButtonBox::accepted, this, &CBackUpDlg::accept);
    connect(m_ui->buttons, &QDialogButtonBox::rejected, this, &CBackUpDlg::reject);
    ShowNames();
    setMinimumWidth(fontMetrics().averageCharWidth() * 100);
}

CBackUpDlg::~CBackUpDlg() = default;

// Focus goes to the name with its text selected.
void CBackUpDlg::ShowNames()
{
    m_ui->folder->setText(m_copy.BackupFolder());
    m_ui->name->setText(m_copy.BackupFileName());
    m_ui->name->selectAll();
    m_ui->name->setFocus();
}

void CBackUpDlg::accept()
{
    // The names are shown again whether or not the copy was made, because Commit may have asked
    // for a new name.
    const bool copied = m_copy.Commit(m_ask);
    ShowNames();
    if (copied)
        QDialog::accept();
}
