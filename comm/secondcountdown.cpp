/*
 * Paces a marquee wait one second at a time, advancing an optional progress bar after each second.
 */
#include "comm/secondcountdown.h"

#include <QThread>

#include "platform/textprogressctrl.h"

void WaitOneSecondLettingEventsRun()
{
    QThread::sleep(1);
    CTextProgressCtrl::LetCallerEventsRun();
}

void CountDownSeconds(int seconds, const SecondWait& waitOneSecond, CTextProgressCtrl* progress)
{
    if (progress) {
        progress->SetRange(0, seconds);
        progress->SetPos(0);
    }
    // Zero seconds wait nothing; the bar stays at 0.
    for (int second = 1; second <= seconds; ++second) {
        waitOneSecond();
        if (progress)
            progress->SetPos(second);
    }
}
