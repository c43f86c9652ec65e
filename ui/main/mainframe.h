#pragma once

#include <QMainWindow>
#include <functional>

class CKLDProView;
class QLabel;

// The editor's main window: tool bar, status bar and the message list view.
class CMainFrame final : public QMainWindow {
    Q_OBJECT
public:
    explicit CMainFrame(QWidget* parent = nullptr);

    CKLDProView& View() const { return *m_view; }
    // Asked before the window closes; false keeps it open.
    void SetCloseHandler(std::function<bool()> handler) { m_closeHandler = std::move(handler); }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    CKLDProView* m_view;
    std::function<bool()> m_closeHandler;
};
