/*
 * Builds a dialog-style, application-modal window holding one text progress bar and shows it at
 * once. Pending events are let run so the window paints before the caller's long work starts. Bar
 * hands that bar to the core.
 */
#include "ui/tags/tagprogresswindow.h"

#include <QVBoxLayout>

#include "ui/common/textprogressbar.h"

CTagProgressWindow::CTagProgressWindow(const QString& title, QWidget* parent) : QWidget(parent, Qt::Dialog)
{
    setWindowTitle(title);
    setWindowModality(Qt::ApplicationModal);
    auto* layout = new QVBoxLayout(this);
    m_bar = new CTextProgressBar(this);
    layout->addWidget(m_bar);
    setMinimumWidth(fontMetrics().averageCharWidth() * 60);
    show();
    CTextProgressCtrl::LetCallerEventsRun();
}

CTextProgressCtrl& CTagProgressWindow::Bar()
{
    return *m_bar;
}
