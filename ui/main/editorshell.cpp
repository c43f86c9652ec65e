#include "ui/main/editorshell.h"

#include <QGuiApplication>
#include <QScreen>
#include <QShortcut>

#include "app/corvelmarqueeapp.h"
#include "base/showmessage.h"
#include "platform/plcutils.h"
#include "ui/main/helpwindow.h"
#include "ui/main/kldproview.h"
#include "ui/main/mainframe.h"
#include "ui/main/splashwnd.h"

namespace {

// Placement values as the settings keep them.
constexpr int kPlacementLength = 44;
constexpr int kShowNormal = 1;
constexpr int kShowMinimized = 2;
constexpr int kShowMaximized = 3;

QRect AvailableArea()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

}  // namespace

CEditorShell::CEditorShell(CCorvelMarqueeApp& app) : m_app(app) {}

CEditorShell::~CEditorShell() = default;

bool CEditorShell::CreateMainWindow(bool showSplash)
{
    m_frame = std::make_unique<CMainFrame>();
    m_frame->SetCloseHandler([this] { return OnMainWindowClosing(); });
    auto* help = new QShortcut(QKeySequence::HelpContents, m_frame.get());
    QObject::connect(help, &QShortcut::activated, m_frame.get(),
                     [this] { m_app.ShowHelp(m_frame.get(), kHelpContentsTopic); });
    m_frame->View().AttachLists(m_app.Messages(), m_app.PowerUpMessages());
    m_frame->View().ApplyColumnWidths(m_app.ColumnWidths());
    m_frame->View().ShowTotals(0, m_app.Panel().ModelName(m_app.DeviceType()));
    if (showSplash) {
        m_splash = std::make_unique<CSplashWnd>(QString::fromLatin1(m_app.Branding().productName),
                                                m_app.GetProductVersion(), [this] { OnSplashClosed(); });
        m_splash->Start();
    }
    return true;
}

void CEditorShell::ShowMainWindow(const std::optional<WindowPlacement>& placement)
{
    m_frame->showMaximized();
    if (!placement) {
        const QRect area = AvailableArea();
        QRect normal(0, 0, area.width() * 4 / 5, area.height() * 4 / 5);
        normal.moveCenter(area.center());
        m_frame->setGeometry(normal);
        m_frame->showMaximized();
    } else {
        const QRect normal(QPoint(placement->normalLeft, placement->normalTop),
                           QPoint(placement->normalRight - 1, placement->normalBottom - 1));
        // A placement from a screen that is gone would leave the window out of reach.
        if (normal.width() >= m_frame->minimumWidth() && normal.height() >= m_frame->minimumHeight() &&
            AvailableArea().intersects(normal))
            m_frame->setGeometry(normal);
        if (placement->showState != kShowMaximized)
            m_frame->showNormal();
    }
    if (!m_splash)
        OnSplashClosed();
}

void CEditorShell::OnSplashClosed()
{
    m_app.UpdateTitle();
    m_frame->show();
    m_frame->raise();
    m_app.UpdateTitle();
}

bool CEditorShell::OnMainWindowClosing()
{
    // The project is closed first; a close the user cancels, or whose save
    // fails, keeps the window with the project.
    if (m_app.IsProjectOpen() && !m_app.CloseProject())
        return false;
    m_app.Settings().WriteString(QString(), QStringLiteral("CorvelMarquee ToolBarPos"),
                                 QString::fromLatin1(m_frame->saveState().toBase64()));
    m_app.SaveSettings();
    return true;
}

void CEditorShell::SetMainWindowTitle(const QString& title)
{
    if (m_frame)
        m_frame->setWindowTitle(title);
}

std::optional<WindowPlacement> CEditorShell::CurrentWindowPlacement() const
{
    if (!m_frame)
        return std::nullopt;
    WindowPlacement placement;
    placement.length = kPlacementLength;
    placement.showState =
        m_frame->isMaximized() ? kShowMaximized : (m_frame->isMinimized() ? kShowMinimized : kShowNormal);
    placement.minX = placement.minY = placement.maxX = placement.maxY = -1;
    const QRect normal = m_frame->normalGeometry().isValid() ? m_frame->normalGeometry() : m_frame->geometry();
    placement.normalLeft = normal.left();
    placement.normalTop = normal.top();
    placement.normalRight = normal.right() + 1;
    placement.normalBottom = normal.bottom() + 1;
    return placement;
}

std::optional<ListColumnWidths> CEditorShell::CurrentColumnWidths() const
{
    if (!m_frame)
        return std::nullopt;
    return m_frame->View().CurrentColumnWidths();
}

void CEditorShell::RefreshViews(bool refill)
{
    if (!m_frame)
        return;
    m_frame->View().Refresh(refill);
    m_frame->View().ShowTotals(refill ? m_app.Messages().Count() : 0,
                               m_app.Panel().ModelName(m_app.DeviceType()));
}

void CEditorShell::ShowHelp(QObject*, const QString& helpFile, int topic)
{
    if (!m_help)
        m_help = std::make_unique<CHelpWindow>(m_frame.get());
    if (!m_help->ShowTopic(helpFile, topic)) {
        ShowMessageText(QStringLiteral("Help file %1 not found.").arg(helpFile), MessageBoxType::IconError);
        return;
    }
    m_help->show();
    m_help->raise();
}
