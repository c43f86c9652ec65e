#pragma once

#include <QWidget>

class CTextProgressBar;
class CTextProgressCtrl;

// A small modal window with the bar the core moves while a long export,
// import or build of tags runs; shown from construction until destruction.
class CTagProgressWindow final : public QWidget {
public:
    CTagProgressWindow(const QString& title, QWidget* parent);

    CTextProgressCtrl& Bar();

private:
    CTextProgressBar* m_bar;
};
