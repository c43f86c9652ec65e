#pragma once

#include <functional>

class CTextProgressCtrl;

// One second of a wait the marquee needs, e.g. while it restarts.
using SecondWait = std::function<void()>;

// Sleeps a second, letting the caller's window events run.
void WaitOneSecondLettingEventsRun();

// Waits the seconds one by one; the bar, when there is one, runs from 0 to
// seconds with them.
void CountDownSeconds(int seconds, const SecondWait& waitOneSecond, CTextProgressCtrl* progress);
