#include "ui/main/mainframe.h"

#include <QCloseEvent>
#include <QLabel>
#include <QStatusBar>
#include <QToolBar>

#include "ui/main/kldproview.h"

CMainFrame::CMainFrame(QWidget* parent) : QMainWindow(parent), m_view(new CKLDProView(this))
{
    setObjectName(QStringLiteral("mainFrame"));
    setMinimumSize(300, 300);
    QToolBar* toolBar = addToolBar(QStringLiteral("Standard"));
    toolBar->setObjectName(QStringLiteral("standardToolBar"));
    toolBar->setMovable(true);
    addToolBar(Qt::TopToolBarArea, toolBar);

    for (const char* pane : {"CAP", "NUM", "SCRL"}) {
        auto* indicator = new QLabel(QString::fromLatin1(pane), this);
        indicator->setEnabled(false);
        statusBar()->addPermanentWidget(indicator);
    }
    statusBar()->showMessage(QStringLiteral("Ready"));
    setCentralWidget(m_view);
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    if (m_closeHandler && !m_closeHandler()) {
        event->ignore();
        return;
    }
    event->accept();
}
