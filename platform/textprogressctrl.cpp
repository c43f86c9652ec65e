#include "platform/textprogressctrl.h"

#include <QCoreApplication>
#include <QThread>

// Out of line so that the vtable lives in one object file.
CTextProgressCtrl::~CTextProgressCtrl() = default;

void CTextProgressCtrl::LetCallerEventsRun()
{
    const QCoreApplication* app = QCoreApplication::instance();
    if (app && app->thread() == QThread::currentThread())
        QCoreApplication::processEvents();
}
