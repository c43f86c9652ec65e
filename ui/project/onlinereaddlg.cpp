/*
 * Hosts a COnlineProjectRead whose status text and progress bar are this window's widgets. Read
 * shows the window and blocks in Run. While a read runs, both the button and closing the window
 * abort it instead of dismissing the window. Afterwards the window is accepted on success or
 * hidden on failure.
 */
#include "ui/project/onlinereaddlg.h"

#include "ui_onlinereaddlg.h"

COnlineReadDlg::COnlineReadDlg(CCorvelMarqueeApp& app, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::COnlineReadDlg>())
{
    m_ui->setupUi(this);
    setWindowModality(Qt::ApplicationModal);
    m_read = std::make_unique<COnlineProjectRead>(app, m_ui->progress);
    m_read->SetStatusSink([this](const QString& text) { m_ui->status->setText(text); });
    connect(m_ui->button, &QPushButton::clicked, this, [this] {
        if (m_read->Running())
            m_read->Abort();
        else
            QDialog::reject();
    });
}

COnlineReadDlg::~COnlineReadDlg() = default;

void COnlineReadDlg::reject()
{
    // Closing the window while the marquee answers ends the read first.
    if (m_read->Running())
        m_read->Abort();
    else
        QDialog::reject();
}

bool COnlineReadDlg::Read()
{
    show();
    const bool read = m_read->Run();
    m_ui->status->clear();
    if (read) {
        accept();
        return true;
    }
    // Each failure has been shown where it happened.
    hide();
    return false;
}
