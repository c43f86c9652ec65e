#pragma once

#include <QString>
#include <span>

class CCorvelMarqueeApp;
class QDialogButtonBox;
class QWidget;

// The help topics of the editor's windows. A dialog shows its topic on F1 and
// on its "&Help" button; the help window opens the page the topic belongs to.
namespace helptopic {
inline constexpr int kContents = 10001;
inline constexpr int kStartDialog = 840;
inline constexpr int kMainWindow = 102;
inline constexpr int kProjectFiles = 10002;
inline constexpr int kBackup = 10003;
inline constexpr int kProjectAttributes = 10010;
inline constexpr int kMarqueeDatabase = 10011;
inline constexpr int kMarqueeAddress = 10012;
inline constexpr int kMarqueeGroup = 10013;
inline constexpr int kAbout = 10014;
inline constexpr int kMessageEditor = 10020;
inline constexpr int kMessageText = 10021;
inline constexpr int kMessagePreview = 10022;
inline constexpr int kFindReplace = 10023;
inline constexpr int kCopyPasteMessages = 10024;
inline constexpr int kTagDatabase = 10030;
inline constexpr int kTagEntry = 10031;
inline constexpr int kTagCrossReference = 10032;
inline constexpr int kDefaultDatatype = 10033;
inline constexpr int kExpressions = 10034;
inline constexpr int kImportExport = 10040;
inline constexpr int kControlLogixImport = 10041;
inline constexpr int kThinkNDoImport = 10042;
inline constexpr int kSelectPlc = 10050;
inline constexpr int kPlcComSetup = 10051;
inline constexpr int kPlcHelp = 10052;
inline constexpr int kComConfiguration = 10060;
inline constexpr int kTransferToMarquee = 10070;
inline constexpr int kReadFromMarquee = 10071;
inline constexpr int kOnlineEditing = 10072;
inline constexpr int kMarqueeInformation = 10073;
inline constexpr int kMarqueeMaintenance = 10074;
inline constexpr int kTimeDate = 10075;
inline constexpr int kDiagnostics = 10076;
inline constexpr int kMonitorTags = 10077;
inline constexpr int kSetGroupAndUnit = 10078;
inline constexpr int kEthernetSetup = 10079;
inline constexpr int kFirmwareUpgrade = 10080;
inline constexpr int kPrinting = 10090;
inline constexpr int kCommandLine = 10100;
inline constexpr int kMessagesList = 10110;
}  // namespace helptopic

struct HelpTopicPage {
    int topic;
    // Relative to the folder of the help file.
    const char* page;
};

// Every topic and its page.
std::span<const HelpTopicPage> HelpTopicPages();
// The page of a topic relative to the help file's folder; the contents for an unknown topic.
QString HelpPageOf(int topic);

// F1 anywhere in dialog, and the button box's Help button when it has one,
// show topic.
void InstallDialogHelp(QWidget& dialog, CCorvelMarqueeApp& app, int topic, QDialogButtonBox* buttons = nullptr);
