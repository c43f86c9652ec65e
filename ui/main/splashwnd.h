#pragma once

#include <QTimer>
#include <QWidget>
#include <functional>

// The start-up picture: closes after a second, or at once on any key or click
// anywhere in the application, and then calls back.
class CSplashWnd final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDisplayMilliseconds = 1000;

    CSplashWnd(const QString& productName, const QString& version, std::function<void()> onClosed);
    ~CSplashWnd() override;

    void Start();
    bool IsOpen() const { return m_open; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void CloseSplash();

    QString m_productName;
    QString m_version;
    std::function<void()> m_onClosed;
    QTimer m_timer;
    bool m_open = false;
};
