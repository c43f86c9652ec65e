/*
 * Maps the editor's help topic numbers to HTML pages and connects dialogs to the help they should
 * show. The table pairs each topic constant with a page path relative to the help file's folder.
 * HelpPageOf looks a topic up in that table and falls back to the first entry. InstallDialogHelp
 * adds an F1 shortcut and, when given a button box, its Help signal; both call the application's
 * ShowHelp with the dialog and its topic.
 */
#include "ui/main/helptopics.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QShortcut>
#include <algorithm>

#include "app/corvelmarqueeapp.h"

namespace {

using namespace helptopic;

// The first entry must stay the contents page, because HelpPageOf returns kPages[0] for any topic
// not listed here. A topic listed twice resolves to its first row, and entries with a fragment
// point at an anchor inside a shared page.
constexpr HelpTopicPage kPages[] = {
    {kContents, "vellix-editor.html#10001"},
    {kStartDialog, "help/start-dialog.html"},
    {kMainWindow, "help/main-window.html"},
    {kMessagesList, "help/message-lists.html"},
    {kProjectFiles, "help/project-files.html"},
    {kBackup, "help/project-files.html#backup"},
    {kProjectAttributes, "help/project-attributes.html"},
    {kMarqueeDatabase, "help/marquee-database.html"},
    {kMarqueeAddress, "help/marquee-database.html#address"},
    {kMarqueeGroup, "help/marquee-database.html#group"},
    {kAbout, "help/about.html"},
    {kMessageEditor, "help/message-editor.html"},
    {kMessageText, "help/message-text.html"},
    {kMessagePreview, "help/message-preview.html"},
    {kFindReplace, "help/message-lists.html#find"},
    {kCopyPasteMessages, "help/message-lists.html#copy"},
    {kTagDatabase, "help/tag-database.html"},
    {kTagEntry, "help/tag-database.html#entry"},
    {kTagCrossReference, "help/tag-database.html#crossref"},
    {kDefaultDatatype, "help/tag-database.html#default"},
    {kExpressions, "help/expressions.html"},
    {kImportExport, "help/import-export.html"},
    {kControlLogixImport, "help/import-export.html#controllogix"},
    {kThinkNDoImport, "help/import-export.html#thinkndo"},
    {kSelectPlc, "help/plc-drivers.html"},
    {kPlcComSetup, "help/plc-drivers.html#comsetup"},
    {kPlcHelp, "help/plc-drivers.html#plchelp"},
    {kComConfiguration, "help/connection.html"},
    {kTransferToMarquee, "help/transfer.html"},
    {kReadFromMarquee, "help/transfer.html#read"},
    {kOnlineEditing, "help/online.html"},
    {kMarqueeInformation, "help/marquee-menu.html#information"},
    {kMarqueeMaintenance, "help/marquee-menu.html"},
    {kTimeDate, "help/marquee-menu.html#timedate"},
    {kDiagnostics, "help/marquee-menu.html#diagnostics"},
    {kMonitorTags, "help/marquee-menu.html#monitor"},
    {kSetGroupAndUnit, "help/marquee-menu.html#groupunit"},
    {kEthernetSetup, "help/marquee-menu.html#ethernet"},
    {kFirmwareUpgrade, "help/firmware.html"},
    {kPrinting, "help/printing.html"},
    {kCommandLine, "help/command-line.html"},
};

}  // namespace

// The span views the static table, so it stays valid for the whole run of the program.
std::span<const HelpTopicPage> HelpTopicPages()
{
    return kPages;
}

QString HelpPageOf(int topic)
{
    // Linear search on the topic field: topic 10003 finds "help/project-files.html#backup", while
    // topic 5 finds nothing and yields the first row's page.
    const auto found = std::ranges::find(kPages, topic, &HelpTopicPage::topic);
    return QString::fromLatin1(found == std::end(kPages) ? kPages[0].page : found->page);
}

void InstallDialogHelp(QWidget& dialog, CCorvelMarqueeApp& app, int topic, QDialogButtonBox* buttons)
{
    // The shortcut is parented to the dialog and dies with it; WindowShortcut lets F1 fire while
    // focus is on any child of the dialog's window, and using the dialog as the connection's
    // context drops the lambda when the dialog is destroyed.
    auto* f1 = new QShortcut(QKeySequence::HelpContents, &dialog);
    f1->setContext(Qt::WindowShortcut);
    QObject::connect(f1, &QShortcut::activated, &dialog, [&app, &dialog, topic] { app.ShowHelp(&dialog, topic); });
    if (buttons == nullptr)
        return;
    // Only a box that has a Help button is relabelled, giving it the "&Help" mnemonic;
    // helpRequested is connected either way and fires only from such a button.
    if (QPushButton* help = buttons->button(QDialogButtonBox::Help))
        help->setText(QStringLiteral("&Help"));
    QObject::connect(buttons, &QDialogButtonBox::helpRequested, &dialog,
                     [&app, &dialog, topic] { app.ShowHelp(&dialog, topic); });
}
