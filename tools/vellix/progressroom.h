#pragma once

class CConsoleProgress;
class CConsoleUserInteraction;
class CCorvelMarqueeApp;

// While it lives, the boxes the tool prints take the progress bar off its line first.
class CProgressRoom {
public:
    CProgressRoom(CCorvelMarqueeApp& app, CConsoleProgress& progress);
    ~CProgressRoom();
    CProgressRoom(const CProgressRoom&) = delete;
    CProgressRoom& operator=(const CProgressRoom&) = delete;

private:
    CConsoleUserInteraction* m_console;
};
