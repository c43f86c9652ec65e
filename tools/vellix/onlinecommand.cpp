/*
 * Runs the operations that talk to a connected marquee: tag monitoring and writing, memory test,
 * Ethernet settings, group and unit, firmware upgrade and PLC driver upload.
 * RunOnlineMarqueeCommand strips the connection and address options, makes them the application's,
 * and dispatches on the verb. Each operation builds an OnlineSession, which owns the progress line
 * and the CCommInterface and closes any project it opened as unchanged. Where an operation can be
 * cut short, a CSignalWatcher turns Ctrl-C into an abort; status is 2 for bad arguments, 1 for a
 * failed operation and 0 on success.
 */
#include "onlinecommand.h"
#include "commandarguments.h"

#include <QDateTime>
#include <algorithm>
#include <QEventLoop>
#include <QFileInfo>
#include <QTimer>
#include <cstdio>
#include <set>

#include "app/corvelmarqueeapp.h"
#include "base/showmessage.h"
#include "comm/comminterface.h"
#include "comm/ethernetsetup.h"
#include "comm/firmwareupgrade.h"
#include "comm/groupunitchange.h"
#include "comm/memorytest.h"
#include "comm/plcdriverupload.h"
#include "comm/tagmonitor.h"
#include "comm/tagmonitorpoller.h"
#include "comm/tagvaluewrite.h"
#include "tags/tagdatabase.h"
#include "tools/common/signalwatcher.h"
#include "consoleprogress.h"
#include "marqueeconnection.h"

namespace {

// Only these verbs are handled; any other makes RunOnlineMarqueeCommand return no status.
const std::set<QString> kVerbs = {
    QStringLiteral("monitor"),  QStringLiteral("set-tag"),  QStringLiteral("memtest"),       QStringLiteral("ethernet"),
    QStringLiteral("group-unit"), QStringLiteral("firmware"), QStringLiteral("upload-driver"),
};
constexpr int kDefaultIntervalMs = 500;

void Print(const QString& line)
{
    std::printf("%s\n", line.toUtf8().constData());
    // Flushed at once so each line, such as every monitor row, appears as it is printed even when
    // stdout is a pipe.
    std::fflush(stdout);
}

int Usage()
{
    std::fprintf(stderr, "usage: %s", OnlineMarqueeUsage());
    return 2;
}

std::optional<int> Number(const QString& text, int low, int high)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    // Both bounds are inclusive; text that is not an integer gives no value.
    if (!ok || value < low || value > high)
        return std::nullopt;
    return value;
}

// The session of one operation: its connection and progress line, and the
// project it works on when it names one.
class OnlineSession {
public:
    // m_progress is declared before m_comm, so it is already constructed when its address is
    // handed to the CCommInterface; reordering the members would pass an unconstructed object.
    explicit OnlineSession(CCorvelMarqueeApp& app) : m_app(app), m_comm(&m_progress)
    {
        m_comm.SetStatusSink([this](const QString& text) { Say(text); });
    }
    ~OnlineSession()
    {
        // Only a project this session opened is closed, with its modified flags cleared so it
        // closes as unchanged.
        if (m_projectOpen) {
            m_app.MessagesModified = m_app.TagsModified = m_app.AttributesModified = false;
            m_app.CloseProject();
        }
    }
    OnlineSession(const OnlineSession&) = delete;
    OnlineSession& operator=(const OnlineSession&) = delete;

    bool OpenProject(const QString& file)
    {
        const QString path = QFileInfo(file).absoluteFilePath();
        // The temporary folder is prepared before the project is opened.
        m_app.PrepareTempFolder();
        if (!QFileInfo::exists(path) || !m_app.OpenProjectFile(path)) {
            std::fprintf(stderr, "vellix: cannot open %s\n", qPrintable(file));
            return false;
        }
        m_projectOpen = true;
        return true;
    }

    void Say(const QString& text) { m_progress.Say(text); }
    void Done() { m_progress.ClearLine(); }

    CCorvelMarqueeApp& App() { return m_app; }
    CCommInterface& Comm() { return m_comm; }
    CConsoleProgress& Progress() { return m_progress; }

private:
    CCorvelMarqueeApp& m_app;
    CConsoleProgress m_progress;
    CCommInterface m_comm;
    bool m_projectOpen = false;
};

std::optional<MonitoredTag> FindTag(CCorvelMarqueeApp& app, const QString& name)
{
    const CTagList* tag = app.Tags().FindTagByName(name);
    if (!tag) {
        std::fprintf(stderr, "vellix: no tag named %s\n", qPrintable(name));
        return std::nullopt;
    }
    return MonitoredTag::Of(*tag);
}

// Waits while letting the events run, so that Ctrl-C comes through.
void Pause(int milliseconds)
{
    // Zero or less returns at once, so --interval 0 polls back to back.
    if (milliseconds <= 0)
        return;
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

int Monitor(CCorvelMarqueeApp& app, QStringList arguments)
{
    const QString project = TakeOption(arguments, QStringLiteral("--project"));
    const QString intervalText = TakeOption(arguments, QStringLiteral("--interval"));
    const QString countText = TakeOption(arguments, QStringLiteral("--count"));
    // The interval is 0..3600000 ms and 500 by default; --count takes 1..2^30, and without it the
    // count is 0, which the loop reads as no limit.
    const std::optional<int> interval =
        intervalText.isEmpty() ? std::optional<int>(kDefaultIntervalMs) : Number(intervalText, 0, 3600000);
    const std::optional<int> count = countText.isEmpty() ? std::optional<int>(0) : Number(countText, 1, 1 << 30);
    // arguments[0] is the verb, so at least one tag name must follow it.
    if (project.isEmpty() || arguments.size() < 2 || !interval || !count)
        return Usage();
    OnlineSession session(app);
    if (!session.OpenProject(project))
        return 1;
    std::vector<MonitoredTag> tags;
    for (const QString& name : arguments.mid(1)) {
        const std::optional<MonitoredTag> tag = FindTag(app, name);
        if (!tag)
            return 2;
        tags.push_back(*tag);
    }
    // More tags than CTagMonitor allows are refused before any polling starts.
    if (int(tags.size()) > CTagMonitor::kMaxTags) {
        ShowMessage(IDS_MAX_MONITORED_TAGS, MessageBoxType::Ok | MessageBoxType::IconInformation, CTagMonitor::kMaxTags);
        return 2;
    }
    bool interrupted = false;
    // Ctrl-C marks the loop as interrupted and aborts the current exchange, so a poll in progress
    // returns early.
    const CSignalWatcher interrupt([&interrupted, &session] {
        interrupted = true;
        session.Comm().Abort();
    });
    CTagMonitorPoller poller(session.Comm());
    QStringList header{QStringLiteral("Read Time")};
    for (const MonitoredTag& tag : tags)
        header << tag.name;
    // The header goes to stderr, so stdout holds only value rows.
    std::fprintf(stderr, "%s\n", qPrintable(header.join(QLatin1Char('\t'))));
    bool failed = false;
    // With --count 3 --interval 200 the loop polls at about 0, 200 and 400 ms and prints three
    // rows; without --count it runs until interrupted or until a poll fails.
    for (int poll = 0; !interrupted && (*count == 0 || poll < *count); ++poll) {
        if (poll > 0)
            Pause(*interval);
        // Checked again after the pause, since Ctrl-C usually arrives while waiting.
        if (interrupted)
            break;
        std::vector<MonitoredValue> values;
        if (!poller.Poll(tags, false, values)) {
            // A poll cut short by Ctrl-C is not counted as a failure.
            failed = !interrupted;
            break;
        }
        // The row's time is the first value's read time, or the current time when no value came
        // back.
        QStringList line{MonitorReadTimeText(values.empty() ? QDateTime::currentDateTime() : values.front().readTime)};
        for (const MonitoredTag& tag : tags) {
            const auto value = std::find_if(values.begin(), values.end(),
                                            [&tag](const MonitoredValue& v) { return v.index == tag.index; });
            // A tag with no value in this poll shows as "-".
            line << (value == values.end() ? QStringLiteral("-") : tag.ValueText(value->value));
        }
        Print(line.join(QLatin1Char('\t')));
    }
    // Registration is ended after every exit from the loop, whether it completed, was interrupted
    // or failed.
    poller.EndRegistration();
    return failed ? 1 : 0;
}

int SetTag(CCorvelMarqueeApp& app, QStringList arguments)
{
    const QString project = TakeOption(arguments, QStringLiteral("--project"));
    // After --project is taken, exactly the verb, the tag name and the value must remain.
    if (project.isEmpty() || arguments.size() != 3)
        return Usage();
    OnlineSession session(app);
    if (!session.OpenProject(project))
        return 1;
    const std::optional<MonitoredTag> tag = FindTag(app, arguments[1]);
    if (!tag)
        return 2;
    const std::optional<QByteArray> request = BuildTagValueWrite(*tag, arguments[2]);
    // A value that BuildTagValueWrite cannot encode for this tag is an argument error.
    if (!request)
        return 2;
    if (!session.Comm().WriteTagValue(*request))
        return 1;
    Print(QStringLiteral("done"));
    return 0;
}

int MemTest(CCorvelMarqueeApp& app, QStringList arguments)
{
    const bool ram = TakeFlag(arguments, QStringLiteral("--ram"));
    const bool flash = TakeFlag(arguments, QStringLiteral("--flash"));
    if (arguments.size() != 1)
        return Usage();
    // When KindFor gives no kind for the flag combination, the message asks for a test type to be
    // chosen.
    const std::optional<quint8> kind = memorytest::KindFor(ram, flash);
    if (!kind) {
        ShowMessage(IDS_SELECT_MEMORY_TEST_TYPE, MessageBoxType::Ok | MessageBoxType::IconInformation);
        return 2;
    }
    // Any answer but Yes ends with 1 before a session is created.
    if (ShowMessage(IDS_ASK_CLEAR_MARQUEE_PROGRAM, MessageBoxType::YesNo | MessageBoxType::IconQuestion) !=
        MessageBoxButton::Yes)
        return 1;
    OnlineSession session(app);
    session.Say(QStringLiteral("Diagnosing memory, this will take approximately three minutes..."));
    const memorytest::Result result = memorytest::Run(session.Comm(), *kind);
    session.Done();
    memorytest::ShowResult(result);
    // The printed kind is the numeric code KindFor returned.
    Print(QStringLiteral("kind %1: %2")
              .arg(*kind)
              .arg(result == memorytest::Result::Passed ? QStringLiteral("passed") : QStringLiteral("failed")));
    return result == memorytest::Result::Passed ? 0 : 1;
}

void PrintEthernet(const EthernetDetails& details)
{
    Print(QStringLiteral("MAC Address:\t%1").arg(details.MacText()));
    Print(QStringLiteral("Mode:\t%1").arg(details.ModeText()));
    Print(QStringLiteral("IP Address:\t%1").arg(EthernetDetails::AddressText(details.ip)));
    Print(QStringLiteral("Subnet Mask:\t%1").arg(EthernetDetails::AddressText(details.mask)));
    Print(QStringLiteral("Gateway:\t%1").arg(EthernetDetails::AddressText(details.gateway)));
}

int Ethernet(CCorvelMarqueeApp& app, QStringList arguments)
{
    const bool dhcp = TakeFlag(arguments, QStringLiteral("--dhcp"));
    const qsizetype at = arguments.indexOf(QStringLiteral("--static"));
    std::optional<Ipv4> ip, mask, gateway;
    if (at >= 0) {
        // --static needs three values after it; with --static at index 1 the list must hold at
        // least five entries.
        if (at + 3 >= arguments.size())
            return Usage();
        ip = EthernetDetails::ParseAddress(arguments[at + 1]);
        mask = EthernetDetails::ParseAddress(arguments[at + 2]);
        gateway = EthernetDetails::ParseAddress(arguments[at + 3]);
        arguments.remove(at, 4);
        if (!ip || !mask || !gateway) {
            ShowMessage(IDS_ENTER_VALID_IP_ADDRESS, MessageBoxType::Ok | MessageBoxType::IconError);
            return 2;
        }
    }
    // Only the verb may remain, and --dhcp together with --static is refused.
    if (arguments.size() != 1 || (dhcp && ip))
        return Usage();
    OnlineSession session(app);
    CEthernetSetup setup(app, session.Comm(), &session.Progress());
    setup.SetStatusSink([&session](const QString& text) { session.Say(text); });
    // With neither --dhcp nor --static, the settings are only read and printed.
    if (!dhcp && !ip) {
        const std::optional<EthernetDetails> details = setup.Read();
        session.Done();
        if (!details)
            return 1;
        PrintEthernet(*details);
        return 0;
    }
    // A refused address is the caller's mistake, not the marquee's.
    if (ip && (*ip == Ipv4{} || *mask == Ipv4{} || *gateway == Ipv4{})) {
        ShowMessage(IDS_ENTER_VALID_IP_ADDRESS, MessageBoxType::Ok | MessageBoxType::IconError);
        return 2;
    }
    // With --dhcp the three addresses are passed as default-constructed Ipv4 values.
    const bool changed = setup.Change(dhcp, ip.value_or(Ipv4{}), mask.value_or(Ipv4{}), gateway.value_or(Ipv4{}));
    session.Done();
    return changed ? 0 : 1;
}

int GroupUnit(CCorvelMarqueeApp& app, QStringList arguments)
{
    if (arguments.size() != 3)
        return Usage();
    // Each number is checked against 0 and its highest value; groupunitchange::Accepts then judges
    // the pair, and a refused pair gives 2.
    const std::optional<int> group = Number(arguments[1], 0, groupunitchange::kHighestGroup);
    const std::optional<int> unit = Number(arguments[2], 0, groupunitchange::kHighestUnit);
    if (!group || !unit)
        return Usage();
    if (!groupunitchange::Accepts(*group, *unit))
        return 2;
    OnlineSession session(app);
    session.Say(QStringLiteral("Setting Group and Unit Number on the Marquee..."));
    const bool changed = groupunitchange::Apply(app, session.Comm(), *group, *unit);
    session.Done();
    groupunitchange::ShowOutcome(changed);
    if (changed)
        Print(QStringLiteral("group %1 unit %2").arg(*group).arg(*unit));
    return changed ? 0 : 1;
}

int Firmware(CCorvelMarqueeApp& app, QStringList arguments)
{
    const QString project = TakeOption(arguments, QStringLiteral("--project"));
    const QString secondsText = TakeOption(arguments, QStringLiteral("--finalize-seconds"));
    // --finalize-seconds can shorten the finalizing wait to as little as 0 but cannot go past
    // kFinalizingSeconds, which is also the default.
    const std::optional<int> seconds = secondsText.isEmpty()
                                           ? std::optional<int>(CFirmwareUpgrade::kFinalizingSeconds)
                                           : Number(secondsText, 0, CFirmwareUpgrade::kFinalizingSeconds);
    if (arguments.size() != 2 || !seconds)
        return Usage();
    const QString file = QFileInfo(arguments[1]).absoluteFilePath();
    // The firmware file must be an existing regular file before any connection is used.
    if (!QFileInfo(file).isFile()) {
        std::fprintf(stderr, "vellix: cannot open %s\n", qPrintable(arguments[1]));
        return 2;
    }
    OnlineSession session(app);
    if (!project.isEmpty() && !session.OpenProject(project))
        return 1;
    // With a project, the application's device type is left as the opened project sets it.
    if (project.isEmpty()) {
        // Without a project the marquee is upgraded as the model it says it is.
        const std::optional<MarqueeInfo> info = session.Comm().ReadMarqueeInfo();
        if (!info)
            return 1;
        app.SetDeviceType(info->TypeCode());
    }
    CFirmwareUpgrade upgrade(app, session.Comm(), &session.Progress());
    upgrade.SetStatusSink([&session](const QString& text) { session.Say(text); });
    int waited = 0;
    // Each call waits one second until the allowance is used up, then returns at once; with 3
    // seconds the first three calls pause and later ones do not.
    upgrade.SetSecondWait([&waited, &seconds] {
        if (waited++ < *seconds)
            Pause(1000);
    });
    // Check runs before the revisions are printed and before Ctrl-C is wired to the upgrade, so
    // only Run can be aborted.
    if (!upgrade.Check(file))
        return 1;
    // The progress line is cleared so the revision lines print on their own lines.
    session.Done();
    Print(QStringLiteral("File Revision\t%1").arg(FirmwareFileRevision(file).value_or(QStringLiteral("-"))));
    Print(QStringLiteral("Marquee Revision\t%1").arg(upgrade.MarqueeRevisionText()));
    const CSignalWatcher interrupt([&upgrade] { upgrade.Abort(); });
    const bool written = upgrade.Run(file);
    session.Done();
    if (!written)
        return 1;
    Print(QStringLiteral("Firmware written to Marquee successfully."));
    return 0;
}

int UploadDriver(CCorvelMarqueeApp& app, QStringList arguments)
{
    // --plc2 is taken out first, so it may stand before or after the project file.
    const bool plc2 = TakeFlag(arguments, QStringLiteral("--plc2"));
    if (arguments.size() != 2)
        return Usage();
    OnlineSession session(app);
    if (!session.OpenProject(arguments[1]))
        return 1;
    CPlcDriverUpload upload(app, session.Comm(), &session.Progress());
    upload.SetStatusSink([&session](const QString& text) { session.Say(text); });
    const CSignalWatcher interrupt([&upload] { upload.Abort(); });
    const bool uploaded = upload.Run(true, plc2);
    session.Done();
    if (!uploaded)
        return 1;
    Print(QStringLiteral("done"));
    return 0;
}

}  // namespace

const char* OnlineMarqueeUsage()
{
    // The first line carries no prefix because Usage prints "usage: " before it.
    return "vellix marquee monitor --project FILE.vlx TAG... [--interval MS] [--count N]\n"
           "       vellix marquee set-tag --project FILE.vlx TAG VALUE\n"
           "       vellix marquee memtest [--ram] [--flash]\n"
           "       vellix marquee ethernet [--dhcp | --static IP MASK GATEWAY]\n"
           "       vellix marquee group-unit G U\n"
           "       vellix marquee firmware FILE.hex [--project FILE.vlx] [--finalize-seconds S]\n"
           "       vellix marquee upload-driver FILE.vlx [--plc2]\n"
           "           each with --connection C [--group G --unit U]\n";
}

std::optional<int> RunOnlineMarqueeCommand(CCorvelMarqueeApp& app, const QStringList& given)
{
    QStringList arguments = given;
    // These options are removed wherever they stand, so they may come before the verb and the verb
    // is still arguments[0].
    const QString connection = TakeOption(arguments, QStringLiteral("--connection"));
    const QString group = TakeOption(arguments, QStringLiteral("--group"));
    const QString unit = TakeOption(arguments, QStringLiteral("--unit"));
    const QString verb = arguments.value(0);
    if (!kVerbs.count(verb))
        return std::nullopt;
    // Every online verb needs a connection.
    if (connection.isEmpty())
        return Usage();
    // The address is set before the connection, and either one being refused gives 2 before any
    // operation starts.
    if (!UseGroupAndUnit(app, group, unit))
        return 2;
    if (!UseConnection(app, connection)) {
        std::fprintf(stderr, "vellix: %s is not a connection\n", qPrintable(connection));
        return 2;
    }
    if (verb == QLatin1String("monitor"))
        return Monitor(app, arguments);
    if (verb == QLatin1String("set-tag"))
        return SetTag(app, arguments);
    if (verb == QLatin1String("memtest"))
        return MemTest(app, arguments);
    if (verb == QLatin1String("ethernet"))
        return Ethernet(app, arguments);
    if (verb == QLatin1String("group-unit"))
        return GroupUnit(app, arguments);
    if (verb == QLatin1String("firmware"))
        return Firmware(app, arguments);
    // kVerbs has already been checked, so the only verb left here is upload-driver.
    return UploadDriver(app, arguments);
}
