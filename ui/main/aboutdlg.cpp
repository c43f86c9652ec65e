/*
 * Builds the About dialog from the app's branding and version, the licence file next to the
 * program, and a read-only table of the program's files. The file list is kept in m_files so
 * ExportFileList can pass it on, and the table model is a child of the dialog. RunAboutBox shows
 * the dialog modally and destroys it when it closes.
 */
#include "ui/main/aboutdlg.h"

#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QLocale>
#include <QStandardItemModel>
#include <QStyle>

#include "app/corvelmarqueeapp.h"
#include "app/rtftext.h"
#include "ui/main/helptopics.h"
#include "ui_aboutdlg.h"

namespace {

// The licence shipped beside the program.
const QString kLicenceFile = QStringLiteral("license.rtf");

// programFolder is joined directly to the file name, so it must already end in a separator.
QString LicenceText(const QString& programFolder)
{
    QFile file(programFolder + kLicenceFile);
    // A missing or unreadable licence file is not an error; a note naming the file is shown in its
    // place.
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("The licence file %1 was not found beside the program.").arg(kLicenceFile);
    // The licence is a page or two; more is not a licence.
    return RtfToPlainText(file.read(1 << 20)).trimmed();
}

}  // namespace

CAboutDlg::CAboutDlg(CCorvelMarqueeApp& app, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::CAboutDlg>()), m_fileModel(new QStandardItemModel(0, 4, this))
{
    m_ui->setupUi(this);
    const QString product = QString::fromLatin1(app.Branding().productName);
    setWindowTitle(QStringLiteral("About %1").arg(product));
    // Uses the window icon at 48 pixels, falling back to the style's information icon when the
    // dialog has none.
    m_ui->icon->setPixmap(windowIcon().isNull() ? style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(48)
                                                : windowIcon().pixmap(48));
    m_ui->icon->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    // The product name and web address go into rich-text labels, so they are HTML-escaped first.
    m_ui->productName->setText(QStringLiteral("<b>%1</b>").arg(product.toHtmlEscaped()));
    m_ui->version->setText(QStringLiteral("Version %1").arg(app.GetProductVersion()));
    m_ui->company->setText(QString::fromLatin1(app.Branding().companyName));
    const QString web = QString::fromLatin1(app.Branding().webAddress);
    m_ui->webAddress->setText(QStringLiteral("<a href=\"%1\">%1</a>").arg(web.toHtmlEscaped()));
    m_ui->description->setText(
        QStringLiteral("Builds the message, tag and attribute projects of industrial LED marquees and transfers "
                       "them to the marquee."));
    m_ui->licenceText->setPlainText(LicenceText(app.ProgramFolder()));

    m_files = ListProgramFiles(app.ProgramFolder(), app.GetProductVersion());
    m_fileModel->setHorizontalHeaderLabels(
        {QStringLiteral("File Name"), QStringLiteral("Version"), QStringLiteral("Date Modified"), QStringLiteral("Size")});
    const QLocale locale;
    for (const ProgramFile& file : m_files) {
        // The size and time items show locale-formatted text but keep their raw values under
        // Qt::UserRole.
        auto* size = new QStandardItem(locale.formattedDataSize(file.size));
        size->setData(file.size, Qt::UserRole);
        auto* modified = new QStandardItem(locale.toString(file.modified, QLocale::ShortFormat));
        modified->setData(file.modified, Qt::UserRole);
        m_fileModel->appendRow({new QStandardItem(file.name), new QStandardItem(file.version), modified, size});
    }
    // Every cell is made read-only after all rows are added; the table only displays.
    for (int row = 0; row < m_fileModel->rowCount(); ++row)
        for (int column = 0; column < m_fileModel->columnCount(); ++column)
            m_fileModel->item(row, column)->setEditable(false);
    m_ui->fileList->setModel(m_fileModel);
    m_ui->fileList->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // The file-name column takes the spare width, and the other three fit their contents.
    m_ui->fileList->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_ui->fileList->sortByColumn(0, Qt::AscendingOrder);
    connect(m_ui->exportButton, &QPushButton::clicked, this, &CAboutDlg::ExportFileList);
    connect(m_ui->buttons, &QDialogButtonBox::accepted, this, &CAboutDlg::accept);
    InstallDialogHelp(*this, app, helptopic::kAbout, m_ui->buttons);
    resize(620, 420);
}

// Defined here because Ui::CAboutDlg is complete only in this file, which unique_ptr's deleter
// requires.
CAboutDlg::~CAboutDlg() = default;

void CAboutDlg::ExportFileList()
{
    ExportProgramFileList(m_files);
}

void RunAboutBox(CCorvelMarqueeApp& app, QWidget* parent)
{
    CAboutDlg dialog(app, parent);
    dialog.exec();
}
