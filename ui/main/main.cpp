// vellix-editor: the marquee project editor.
#include <QApplication>

#include "app/appenvironment.h"
#include "app/corvelmarqueeapp.h"
#include "ui/main/editordialogs.h"
#include "ui/main/editorshell.h"
#include "ui/common/widgetuserinteraction.h"

int main(int argc, char** argv)
{
    QApplication qtApp(argc, argv);
    CWidgetUserInteraction userInteraction;
    CCorvelMarqueeApp app(AppEnvironment::FromSystem(), userInteraction);
    // The name titles the message boxes. A display name would also be added to
    // the main window's title, which names the product already.
    QApplication::setApplicationName(QString::fromLatin1(app.Branding().productName));
    // Ties the windows to the installed desktop file and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("vellix-editor"));
    CEditorShell shell(app);
    app.SetShell(&shell);
    InstallEditorDialogs(shell, app);
    if (!app.InitInstance(QApplication::arguments().mid(1)))
        return app.StartupExitCode() != 0 ? app.StartupExitCode() : 1;
    return QApplication::exec();
}
