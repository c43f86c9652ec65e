/*
 * Lets the user pick the folder and name for a project read from the marquee. The file list and
 * the final path come from two free functions that the dialog calls. accept returns only after a
 * non-empty path has been built and, when a file of that name exists, the user has agreed to
 * replace it.
 */
#include "ui/marquee/savedownloadedprojectdlg.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPushButton>

#include "app/corvelmarqueeapp.h"
#include "base/messageids.h"
#include "base/showmessage.h"
#include "comm/connectionsettings.h"
#include "ui_savedownloadedprojectdlg.h"

namespace {
const QString kExtension = QStringLiteral("vlx");
}  // namespace

QStringList DownloadedProjectChoices(const QString& folder)
{
    QStringList names;
    const QStringList files =
        QDir(folder).entryList({QStringLiteral("*.") + kExtension}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString& file : files)
        names << file.toLower();
    return names;
}

QString DownloadedProjectPath(const QString& folder, const QString& name)
{
    // Worked cases: " plant.klq " gives folder/plant.vlx, "x.txt" gives folder/x.txt.vlx, and
    // ".vlx" is empty after the chop, so it gives an empty path.
    QString base = name.trimmed();
    if (base.isEmpty())
        return {};
    const QString suffix = QFileInfo(base).suffix();
    // A project name typed with a project extension keeps its base name.
    if (suffix.compare(kExtension, Qt::CaseInsensitive) == 0 || suffix.compare(QStringLiteral("klq"), Qt::CaseInsensitive) == 0)
        base.chop(suffix.size() + 1);
    if (base.isEmpty())
        return {};
    return QDir(folder).filePath(base + QLatin1Char('.') + kExtension);
}

CSaveDownloadedProjectDlg::CSaveDownloadedProjectDlg(CCorvelMarqueeApp& app, const QString& folder, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::CSaveDownloadedProjectDlg>())
{
    m_ui->setupUi(this);
    m_ui->connection->setText(connectionsettings::ConnectionName(app.GetCommMode(), app.SerialPortName()));
    m_ui->projects->setModel(&m_projects);
    SetFolder(folder);
    connect(m_ui->browse, &QPushButton::clicked, this, &CSaveDownloadedProjectDlg::Browse);
    // A typed folder takes effect when editing ends, and the list is reloaded from it.
    connect(m_ui->folder, &QLineEdit::editingFinished, this, [this] { SetFolder(m_ui->folder->text()); });
    // Choosing a listed project takes its name.
    connect(m_ui->projects->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid())
                    m_ui->name->setText(QFileInfo(current.data().toString()).completeBaseName());
            });
    m_ui->name->setFocus();
}

CSaveDownloadedProjectDlg::~CSaveDownloadedProjectDlg() = default;

void CSaveDownloadedProjectDlg::SetFolder(const QString& folder)
{
    m_ui->folder->setText(QDir::toNativeSeparators(folder));
    m_projects.setStringList(DownloadedProjectChoices(folder));
}

void CSaveDownloadedProjectDlg::SetName(const QString& name)
{
    m_ui->name->setText(name);
}

void CSaveDownloadedProjectDlg::Browse()
{
    const QString folder = QFileDialog::getExistingDirectory(this, windowTitle(), m_ui->folder->text());
    if (!folder.isEmpty())
        SetFolder(folder);
}

void CSaveDownloadedProjectDlg::accept()
{
    // The folder is shown with native separators, so it is converted back before the path is
    // built.
    const QString path = DownloadedProjectPath(QDir::fromNativeSeparators(m_ui->folder->text()), m_ui->name->text());
    // An empty result keeps the dialog open, with the focus on the name.
    if (path.isEmpty()) {
        m_ui->name->setFocus();
        return;
    }
    // Replacing an existing file needs a Yes; any other answer keeps the dialog open.
    if (QFileInfo::exists(path) &&
        ShowMessage(IDS_ASK_REPLACE_DOWNLOADED_PROJECT, MessageBoxType::YesNo | MessageBoxType::IconQuestion,
                    QDir::toNativeSeparators(path)) != MessageBoxButton::Yes)
        return;
    m_chosen = path;
    QDialog::accept();
}
