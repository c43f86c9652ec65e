/*
 * Puts the progress window used while messages are exported or imported behind the
 * CTextProgressCtrl interface. Range, position and step calls go straight to the bar widget, and
 * the status text goes to a label. Because the window is application modal, the user cannot work
 * elsewhere while the core drives it.
 */
#include "ui/messages/msgfileprogressdlg.h"

#include <QCoreApplication>

#include "ui_msgfileprogressdlg.h"

CMsgFileProgressDlg::CMsgFileProgressDlg(const QString& caption, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::CMsgFileProgressDlg>())
{
    m_ui->setupUi(this);
    setWindowTitle(caption);
    setWindowModality(Qt::ApplicationModal);
}

CMsgFileProgressDlg::~CMsgFileProgressDlg() = default;

void CMsgFileProgressDlg::SetRange(int lower, int upper)
{
    m_ui->bar->SetRange(lower, upper);
}

void CMsgFileProgressDlg::SetPos(int pos)
{
    m_ui->bar->SetPos(pos);
}

void CMsgFileProgressDlg::SetStep(int step)
{
    m_ui->bar->SetStep(step);
}

void CMsgFileProgressDlg::StepIt()
{
    m_ui->bar->StepIt();
}

void CMsgFileProgressDlg::SetShowText(bool show)
{
    static_cast<void>(show);
}

void CMsgFileProgressDlg::SetWindowText(const QString& text)
{
    m_ui->status->setText(text);
    // Paints the new text at once even though the caller's loop keeps the event loop busy; user
    // input stays queued until the work ends.
    if (isVisible())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

int CMsgFileProgressDlg::GetPos() const
{
    return m_ui->bar->GetPos();
}

std::pair<int, int> CMsgFileProgressDlg::GetRange() const
{
    return m_ui->bar->GetRange();
}

bool CMsgFileProgressDlg::GetShowText() const
{
    return true;
}

QString CMsgFileProgressDlg::GetWindowText() const
{
    return m_ui->status->text();
}
