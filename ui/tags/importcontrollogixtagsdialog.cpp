/*
 * Asks for a ControlLogix tag CSV file and for one of the given PLC ids to address the tags on. OK
 * stays disabled until the file box holds text and at least one id was offered; accept then
 * refuses a path that is not an existing file. The box shows native separators, while FileName
 * trims the text and returns it with forward slashes.
 */
#include "ui/tags/importcontrollogixtagsdialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPushButton>

#include "base/showmessage.h"
#include "ui_importcontrollogixtagsdialog.h"

CImportControlLogixTagsDialog::CImportControlLogixTagsDialog(const std::vector<std::int32_t>& plcIds, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::CImportControlLogixTagsDialog>())
{
    m_ui->setupUi(this);
    // Each item keeps its id as item data, which PlcId reads back.
    for (const std::int32_t id : plcIds)
        m_ui->plcId->addItem(QString::number(id), id);
    connect(m_ui->browse, &QPushButton::clicked, this, [this] {
        const QString path = QFileDialog::getOpenFileName(this, tr("Import ControlLogix Tags"), FileName(),
                                                          tr("Control Logix Tags CSV Files (*.csv)"));
        if (!path.isEmpty())
            SetFileName(path);
    });
    connect(m_ui->buttons, &QDialogButtonBox::accepted, this, &CImportControlLogixTagsDialog::accept);
    connect(m_ui->buttons, &QDialogButtonBox::rejected, this, &CImportControlLogixTagsDialog::reject);
    // Re-run only when the file name changes, since the PLC list is fixed once the constructor has
    // filled it.
    const auto updateOk = [this] {
        m_ui->buttons->button(QDialogButtonBox::Ok)->setEnabled(!FileName().isEmpty() && m_ui->plcId->count() > 0);
    };
    connect(m_ui->fileName, &QLineEdit::textChanged, this, updateOk);
    updateOk();
    setMinimumWidth(fontMetrics().averageCharWidth() * 80);
}

CImportControlLogixTagsDialog::~CImportControlLogixTagsDialog() = default;

QString CImportControlLogixTagsDialog::FileName() const
{
    return QDir::fromNativeSeparators(m_ui->fileName->text().trimmed());
}

void CImportControlLogixTagsDialog::SetFileName(const QString& path)
{
    m_ui->fileName->setText(QDir::toNativeSeparators(path));
}

int CImportControlLogixTagsDialog::PlcId() const
{
    // With no ids offered the current data is invalid and toInt gives 0.
    return m_ui->plcId->currentData().toInt();
}

void CImportControlLogixTagsDialog::accept()
{
    // isFile is false for a missing path and for a directory; the dialog stays open with focus in
    // the file box.
    if (!QFileInfo(FileName()).isFile()) {
        ShowMessage(IDS_ERR_M19_UNABLE_TO_OPEN_FILE, MessageBoxType::IconError, FileName());
        m_ui->fileName->setFocus();
        return;
    }
    QDialog::accept();
}
