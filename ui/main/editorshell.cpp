#include "ui/main/editorshell.h"
#include "ui/main/undo/projectundo.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>

#include "app/corvelmarqueeapp.h"
#include "base/showmessage.h"
#include "platform/plcutils.h"
#include "ui/main/helpwindow.h"
#include "ui/main/kldproview.h"
#include "ui/main/maincommandhandler.h"
#include "ui/main/mainframe.h"
#include "ui/main/splashwnd.h"
#include "ui/messages/dlgmsgpreview.h"
#include "ui/messages/kldpromsglistctrl.h"
#include "ui/messages/messagefilecommands.h"
#include "ui/tags/plchelpdlg.h"
#include "ui/messages/runmessageeditor.h"

namespace {

// Placement values as the settings keep them.
constexpr int kPlacementLength = 44;
constexpr int kShowNormal = 1;
constexpr int kShowMinimized = 2;
constexpr int kShowMaximized = 3;

const QString kToolBarStateKey = QStringLiteral("CorvelMarquee ToolBarPos");
const QString kStatusBarShownKey = QStringLiteral("CorvelMarquee StatusBar");

QRect AvailableArea()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

}  // namespace

CEditorShell::CEditorShell(CCorvelMarqueeApp& app) : m_app(app), m_undo(std::make_unique<CProjectUndo>(app)) {}

CEditorShell::~CEditorShell() = default;

bool CEditorShell::CreateMainWindow(bool showSplash)
{
    m_frame = std::make_unique<CMainFrame>();
    m_frame->SetCloseHandler([this] { return OnMainWindowClosing(); });
    m_commands = std::make_unique<CMainCommandHandler>(m_app, *m_frame, m_hooks);
    m_frame->SetCommandHandler([this](MainCommand id) { m_commands->Run(id); });
    m_frame->SetRecentFileHandler([this](const QString& path) { m_commands->OpenRecentFile(path); });
    m_commands->SetUndo(m_undo.get());
    m_frame->SetContextProvider([this] { return m_commands->Context(); });
    // Undo and Redo follow the history: enabled, and naming their step.
    QObject::connect(&m_undo->Stack(), &QUndoStack::indexChanged, m_frame.get(), [this] {
        m_app.UpdateTitle();
        m_frame->UpdateCommands();
    });
    m_frame->SetRecentFileSource([this] { return m_app.RecentFiles().Files(); });
    RestoreBars();
    m_frame->View().AttachLists(m_app.Messages(), m_app.PowerUpMessages());
    for (CKLDProMsgListCtrl* list : {&m_frame->View().MessageList(), &m_frame->View().PowerUpList()}) {
        list->SetApplication(&m_app);
        list->SetUndo(m_undo.get());
        // A delete or replace in a list changes the totals, the title's project state and the commands.
        QObject::connect(list, &CKLDProMsgListCtrl::messagesChanged, m_frame.get(), [this] {
            m_frame->View().ShowTotals(m_app.Messages().Count(), m_app.Panel().ModelName(m_app.DeviceType()));
            m_app.UpdateTitle();
            m_frame->UpdateCommands();
        });
        // Message Preview... of either list opens the preview of its message.
        const bool powerUp = list == &m_frame->View().PowerUpList();
        QObject::connect(list, &CKLDProMsgListCtrl::previewMessageRequested, m_frame.get(), [this, powerUp](int number) {
            ShowMessagePreview(m_app, m_frame.get(), number, powerUp);
        });
        // "Paste Messages..." (and Ctrl+V) opens the paste dialog on the clipboard of the list's kind.
        QObject::connect(list, &CKLDProMsgListCtrl::pasteMessagesRequested, m_frame.get(), [this, powerUp] {
            RunMessagePaste(m_app, m_frame.get(), powerUp, m_undo.get());
        });
    }
    ConnectMessageEditor();
    m_frame->View().ApplyColumnWidths(m_app.ColumnWidths());
    m_frame->View().ShowTotals(0, m_app.Panel().ModelName(m_app.DeviceType()));
    if (showSplash) {
        m_splash = std::make_unique<CSplashWnd>(QString::fromLatin1(m_app.Branding().productName),
                                                m_app.GetProductVersion(), [this] { OnSplashClosed(); });
        m_splash->Start();
    }
    return true;
}

// The lists' "Add Message..." and "Properties..." (and a click on a row) open the message editor.
void CEditorShell::ConnectMessageEditor()
{
    const auto connectList = [this](CKLDProMsgListCtrl& list, bool powerUp) {
        QObject::connect(&list, &CKLDProMsgListCtrl::addMessageRequested, m_frame.get(), [this, powerUp] {
            RunMessageEditor(m_app, m_frame.get(), std::nullopt, powerUp, m_undo.get());
        });
        QObject::connect(&list, &CKLDProMsgListCtrl::openMessageRequested, m_frame.get(), [this, powerUp](int number) {
            RunMessageEditor(m_app, m_frame.get(), number, powerUp, m_undo.get());
        });
    };
    connectList(m_frame->View().MessageList(), false);
    connectList(m_frame->View().PowerUpList(), true);
}

void CEditorShell::ShowMainWindow(const std::optional<WindowPlacement>& placement)
{
    // The normal geometry is set before the window is shown, so that it holds
    // where no window manager maximises (and for the restore button where one does).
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
        if (placement->showState == kShowMaximized)
            m_frame->showMaximized();
        else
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
    m_splashClosed = true;
    OpenWhenReady();
}

void CEditorShell::StartupFinished()
{
    m_startupFinished = true;
    OpenWhenReady();
}

void CEditorShell::OpenWhenReady()
{
    if (!m_splashClosed || !m_startupFinished)
        return;
    // From the event loop, not from inside start-up; a project recovered from
    // a dead editor is not closed again by the start-up dialog.
    QTimer::singleShot(0, m_frame.get(), [this] {
        if (!m_app.IsProjectOpen())
            m_commands->OpenFromStartDialog();
        m_app.UpdateTitle();
    });
}

void CEditorShell::RestoreBars()
{
    const QString toolBarState = m_app.Settings().ReadString(QString(), kToolBarStateKey, QString());
    if (!toolBarState.isEmpty())
        m_frame->restoreState(QByteArray::fromBase64(toolBarState.toLatin1()));
    m_frame->SetStatusBarShown(m_app.Settings().ReadInt(QString(), kStatusBarShownKey, 1) != 0);
    m_frame->UpdateCommands();
}

void CEditorShell::SaveBars()
{
    m_app.Settings().WriteString(QString(), kToolBarStateKey, QString::fromLatin1(m_frame->saveState().toBase64()));
    m_app.Settings().WriteInt(QString(), kStatusBarShownKey, m_frame->IsStatusBarShown() ? 1 : 0);
}

bool CEditorShell::OnMainWindowClosing()
{
    // The bars are kept first; then the project is closed, and a close the
    // user cancels, or whose save fails, keeps the window with the project.
    SaveBars();
    if (m_app.IsProjectOpen() && !m_app.CloseProject())
        return false;
    m_app.SaveSettings();
    return true;
}

void CEditorShell::SetMainWindowTitle(const QString& title)
{
    if (!m_frame)
        return;
    m_frame->setWindowTitle(title);
    // The title follows every open, close and change of mode, and so do the commands.
    m_frame->UpdateCommands();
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
    // The help shown was the emptied project's driver's.
    if (!refill)
        ClosePlcHelp(m_frame.get());
    m_frame->View().ShowTotals(refill ? m_app.Messages().Count() : 0,
                               m_app.Panel().ModelName(m_app.DeviceType()));
    m_frame->UpdateCommands();
}

void CEditorShell::ShowHelp(QObject*, const QString& helpFile, int topic)
{
    if (!m_help)
        m_help = std::make_unique<CHelpWindow>(m_frame.get());
    if (!m_help->ShowTopic(helpFile, topic)) {
        ShowMessageText(QStringLiteral("Help file %1 not found.").arg(helpFile), MessageBoxType::IconError);
        return;
    }
    // Over a modal dialog the help would be blocked from input like every
    // other window, so it is then modal itself until closed.
    QWidget* modal = QApplication::activeModalWidget();
    const Qt::WindowModality modality = modal != nullptr && modal != m_help.get() ? Qt::ApplicationModal
                                                                                 : Qt::NonModal;
    if (m_help->windowModality() != modality) {
        m_help->hide();
        m_help->setWindowModality(modality);
    }
    m_help->show();
    m_help->raise();
    m_help->activateWindow();
}

void CEditorShell::ProjectSaved()
{
    m_undo->MarkSaved();
}

void CEditorShell::ProjectEmptied()
{
    m_undo->Clear();
    if (m_frame)
        m_frame->UpdateCommands();
}
