/*
 * Shows a frameless, always-on-top start-up window centred on the primary screen, and closes it
 * either when a single-shot timer fires or when an application-wide event filter sees a key press
 * or mouse click. Start arms both the filter and the timer, so nothing closes the window before it
 * is called. Both paths end in CloseSplash, whose m_open guard makes the callback run once even
 * when the timer and a click both arrive.
 */
#include "ui/main/splashwnd.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QScreen>

CSplashWnd::CSplashWnd(const QString& productName, const QString& version, std::function<void()> onClosed)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_productName(productName),
      m_version(version),
      m_onClosed(std::move(onClosed))
{
    setObjectName(QStringLiteral("splash"));
    resize(420, 220);
    m_timer.setSingleShot(true);
    // Single-shot, so the timer closes the window once after kDisplayMilliseconds and never
    // repeats.
    connect(&m_timer, &QTimer::timeout, this, &CSplashWnd::CloseSplash);
}

CSplashWnd::~CSplashWnd()
{
    qApp->removeEventFilter(this);
}

void CSplashWnd::Start()
{
    // With no primary screen the window keeps its default position instead of being centred.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // Set before the filter goes in, so the very first key or click already counts as closing the
    // splash.
    m_open = true;
    qApp->installEventFilter(this);
    show();
    m_timer.start(kDisplayMilliseconds);
}

bool CSplashWnd::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::NonClientAreaMouseButtonPress:
        // Only while open is the input swallowed, so the click or key that dismisses the splash
        // does not also reach the widget under it.
        if (m_open) {
            CloseSplash();
            return true;
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void CSplashWnd::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(20, 20, 24));
    // A row of marquee LEDs along the top and bottom.
    painter.setRenderHint(QPainter::Antialiasing);
    // LEDs every 14 px from x = 8 while below width − 8: at the 420 px width that is x = 8, 22, …
    // 400, 29 per row.
    for (int x = 8; x < width() - 8; x += 14) {
        painter.setBrush(QColor(230, 40, 30));
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QPoint(x, 14), 4, 4);
        painter.setBrush(QColor(40, 200, 60));
        painter.drawEllipse(QPoint(x, height() - 14), 4, 4);
    }
    painter.setPen(QColor(255, 190, 0));
    QFont title = font();
    title.setPointSize(24);
    title.setBold(true);
    painter.setFont(title);
    painter.drawText(rect().adjusted(0, -20, 0, -20), Qt::AlignCenter, m_productName);
    QFont small = font();
    small.setPointSize(10);
    painter.setFont(small);
    painter.setPen(Qt::lightGray);
    painter.drawText(rect().adjusted(0, 50, 0, 0), Qt::AlignCenter, QStringLiteral("Version %1").arg(m_version));
}

void CSplashWnd::CloseSplash()
{
    // The timer can still fire after a click closed the splash, or the reverse; this return keeps
    // the callback from running twice.
    if (!m_open)
        return;
    m_open = false;
    m_timer.stop();
    qApp->removeEventFilter(this);
    hide();
    if (m_onClosed)
        m_onClosed();
}
