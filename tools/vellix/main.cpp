// vellix: the editor's command-line tool.
#include <QCoreApplication>
#include <QGuiApplication>
#include <QStringList>
#include <cstdio>
#include <memory>
#include <optional>

#include "app/appenvironment.h"
#include "app/corvelmarqueeapp.h"
#include "consoleuserinteraction.h"
#include "exprcommand.h"
#include "marqueecommand.h"
#include "messagefilecommand.h"
#include "messagescommand.h"
#include "rendercommand.h"
#include "plccommand.h"
#include "projectcommand.h"
#include "tagscommand.h"

namespace {

// Prints the product name and version, then the command summary. The only value filled into the
// summary is the branding's device type, which is shown as the default for project new.
void PrintUsage(const CCorvelMarqueeApp& app)
{
    std::printf("%s %s - command-line tool\n\n", app.Branding().productName, qPrintable(app.GetProductVersion()));
    // The summary is one printf format string, so a literal percent sign in it would have to be
    // doubled. The %d in the project new entry takes the device type passed at the end.
    std::printf("Usage: vellix [--yes|--no] COMMAND [ARGUMENTS]\n\n"
                "Commands:\n"
                "  help         show this text\n"
                "  --version    print the version\n"
                "  tags dump FILE.mtd\n"
                "               print a tag database, one tag a line: index, name, tag type,\n"
                "               data type, size, IO type, address or expression, initial\n"
                "               value, retentive (tab-separated)\n"
                "  tags export FILE.vlx OUT.csv|OUT.xlsx\n"
                "               write the project's tag list as CSV or as a workbook\n"
                "  tags import FILE.vlx IN.csv|IN.xlsx|IN.ods [--only-addresses]\n"
                "               add the tags of a list (columns as exported); with\n"
                "               --only-addresses take only the addresses of tags of the\n"
                "               same name and data type. Prints what was refused and why\n"
                "  tags import-controllogix FILE.vlx IN.csv [--plc-id N]\n"
                "               add the tags of a ControlLogix tag export (PLC 1 must be a\n"
                "               ControlLogix; N: its station, the first one unless given)\n"
                "  tags import-map FILE.vlx IN.map\n"
                "               add the tags of a Think and Do map file; refused PLC\n"
                "               addresses make internal tags\n"
                "               The imports save the project and fail when nothing went in\n"
                "  messages dump FILE.mad|FILE.mmd [--tags FILE.mtd] [--records]\n"
                "               print a message file, one message a line; --tags names the\n"
                "               trigger and embedded tags, --records adds each marquee record\n"
                "  messages render FILE.vlx NUMBER [--power-up] [--inactive] --out FILE.png\n"
                "               draw a message's text block as the sign's LEDs: (block width\n"
                "               x 24) by (block height x 32) pixels; embedded tags show their\n"
                "               initial values\n"
                "  messages export FILE.vlx OUT.csv|OUT.xlsx [--power-up]\n"
                "               write the project's messages (or power-up messages) to a CSV\n"
                "               file or a workbook, one row per message\n"
                "  messages import FILE.vlx IN.csv|IN.xlsx|IN.ods [--power-up] [--start N]\n"
                "           [--overwrite ask|always|never]\n"
                "               read messages from such a file and paste them into the project,\n"
                "               renumbered from N (default: their own numbers); ask takes the\n"
                "               answer of --yes/--no (No unless given). Saves the project; exits\n"
                "               1 when no message was imported\n"
                "  expr compile \"EXPRESSION\" --project FILE.vlx [--write-tag NAME]\n"
                "               check and compile an expression against a project's tags;\n"
                "               [name] writes a tag name with spaces or operators\n"
                "  marquee info|clock [--set now]|reboot|clear|ram-to-flash|flash-to-ram\n"
                "           --connection localhost|tcp:HOST:PORT|serial:DEVICE [--group G --unit U]\n"
                "               one operation on a connected marquee; info prints its model,\n"
                "               revisions and memory, clock its time and date\n"
                "  marquee write FILE.vlx --connection C [--connection C2 ...] [--verify]\n"
                "           [--group G --unit U]\n"
                "               write a project into the marquee, replacing its program;\n"
                "               several connections are written at once; --verify reads\n"
                "               each back and compares. One line per marquee: connection,\n"
                "               outcome, bytes, seconds, verified or the first difference\n"
                "  marquee read FILE.vlx --connection C [--group G --unit U]\n"
                "               read the marquee's project into a project file\n"
                "               Ctrl-C aborts a write or read, except while the marquee\n"
                "               warm-starts or copies its program to flash\n"
                "  marquee monitor --project FILE.vlx TAG... [--interval MS] [--count N]\n"
                "  marquee set-tag --project FILE.vlx TAG VALUE\n"
                "  marquee memtest [--ram] [--flash] | ethernet [--dhcp | --static IP MASK GATEWAY]\n"
                "  marquee group-unit G U | firmware FILE.hex [--project FILE.vlx] [--finalize-seconds S]\n"
                "  marquee upload-driver FILE.vlx [--plc2]\n"
                "               on-line operations, each with --connection C; monitor prints a\n"
                "               line per poll: the read time and each tag's value\n"
                "  plc list     the PLC drivers installed: name, manufacturer, identifiers\n"
                "               (family/model, hex), kind, map bytes, library\n"
                "  plc check DRIVER ADDRESS... [--atr FILE]\n"
                "               for each address: valid or not, R/W, map data in hex and the\n"
                "               address rebuilt from it (--atr: the driver's attribute file)\n"
                "  project new FILE.vlx [--device TYPE] [--plc DRIVER] [--plc2 DRIVER]\n"
                "               create an empty project (device type %d unless given) for\n"
                "               the PLC drivers named (none unless given)\n"
                "  project set-plc FILE.vlx DRIVER [--second]\n"
                "               change the project's PLC (or its second PLC), converting\n"
                "               its tags; tags the new driver refuses become internal\n"
                "  project info FILE.vlx\n"
                "               device, PLCs, counts and attribute values of a project\n"
                "  project dump FILE.vlx\n"
                "               attributes, options, tags, messages and groups as text\n"
                "  project unpack FILE.vlx DIR\n"
                "               unpack a project file into DIR as NAME.klq and its companions\n"
                "  project pack DIR/NAME.klq FILE.vlx\n"
                "               pack a working file set into a project file\n"
                "  project print FILE.vlx --pdf OUT.pdf [--messages [FROM-TO]] [--power-up [FROM-TO]]\n"
                "           [--tags name|address]\n"
                "               the pages the editor prints, as one PDF: the sections named\n"
                "               (all three when none is), ranges by position from 1\n\n"
                "Options:\n"
                "  --yes        answer every question with Yes\n"
                "  --no         answer every question with No\n"
                "Without --yes or --no, questions are answered No (or Cancel where offered).\n",
                int(app.Branding().deviceType));
}

}  // namespace

// Sets up Qt, takes out the global --yes/--no flags and builds the application around a console
// user interaction. It then hands the rest of the arguments to the runner of the command, whose
// return value becomes the exit status.
int main(int argc, char** argv)
{
    // Printing lays its text out in Qt's fonts, which take a GUI application;
    // its off-screen platform opens no window and needs no display.
    const bool printing = argc > 2 && qstrcmp(argv[1], "project") == 0 && qstrcmp(argv[2], "print") == 0;
    // The variable is set only for project print, and a platform the environment already names is
    // left as it is.
    if (printing && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // QGuiApplication derives from QCoreApplication, so one owning pointer can hold either. It is
    // created before any other Qt use and lives until main returns.
    const std::unique_ptr<QCoreApplication> qtApp =
        printing ? std::make_unique<QGuiApplication>(argc, argv) : std::make_unique<QCoreApplication>(argc, argv);
    // Everything after the program name; the command is the first item.
    QStringList arguments = QCoreApplication::arguments().mid(1);

    // While this is unset, each question gets the default of its box: No, or Cancel where the box
    // offers it.
    std::optional<int> answer;
    QStringList globalFlags;
    // The flags may stand anywhere in the list and are removed before dispatch, so no command sees
    // them. When both are given, --no wins because it is checked last: "vellix --no tags --yes
    // ..." answers No.
    if (arguments.removeAll(QStringLiteral("--yes")) > 0) {
        answer = MessageBoxButton::Yes;
        // globalFlags keeps only the flag that took effect; the marquee command is the one runner
        // that receives it.
        globalFlags = {QStringLiteral("--yes")};
    }
    if (arguments.removeAll(QStringLiteral("--no")) > 0) {
        answer = MessageBoxButton::No;
        globalFlags = {QStringLiteral("--no")};
    }

    // It is declared before app and so is destroyed after it. It answers every message box the
    // commands raise with the flag's answer.
    CConsoleUserInteraction console(answer);
    CCorvelMarqueeApp app(AppEnvironment::FromSystem(), console);
    // The tool works beside the editor, never on its behalf: it leaves the
    // editor's settings alone and a project keeps the device it was made for.
    app.SetPersistSettings(false);
    app.SetKeepProjectDeviceType(true);
    // This is the device type that the usage text names as the default for project new.
    app.SetDeviceType(app.Branding().deviceType);
    // As in the editor, the drivers are looked for while the command starts.
    app.StartPlcDriverScan();

    // value(0) is empty when no command is given, and that case prints the usage below.
    const QString command = arguments.value(0);
    // Both the flag form and the bare word print the version and exit 0 without running any
    // command.
    if (command == QLatin1String("--version") || command == QLatin1String("version")) {
        std::printf("%s %s\n", app.Branding().productName, qPrintable(app.GetProductVersion()));
        return 0;
    }
    // No command, "help" and "--help" all print the usage and exit 0.
    if (command.isEmpty() || command == QLatin1String("help") || command == QLatin1String("--help")) {
        PrintUsage(app);
        return 0;
    }
    // Each runner gets the arguments after its command word.
    if (command == QLatin1String("expr"))
        return RunExprCommand(app, arguments.mid(1));
    // The runner gets the surviving --yes/--no flag again besides the console's answer, because a
    // fleet write passes it on to the processes it starts.
    if (command == QLatin1String("marquee"))
        return RunMarqueeCommand(app, arguments.mid(1), globalFlags);
    if (command == QLatin1String("plc"))
        return RunPlcCommand(app, arguments.mid(1));
    if (command == QLatin1String("project"))
        return RunProjectCommand(app, arguments.mid(1));
    // The three messages subcommands that work on a project are matched before the generic
    // messages runner, which is called without the application object.
    if (command == QLatin1String("messages") && arguments.value(1) == QLatin1String("export"))
        return RunMessagesExportCommand(app, arguments.mid(2));
    if (command == QLatin1String("messages") && arguments.value(1) == QLatin1String("import"))
        return RunMessagesImportCommand(app, arguments.mid(2));
    if (command == QLatin1String("messages") && arguments.value(1) == QLatin1String("render"))
        return RunMessagesRenderCommand(app, arguments.mid(2));
    // Any other messages subcommand, dump included, ends up here.
    if (command == QLatin1String("messages"))
        return RunMessagesCommand(arguments.mid(1));
    if (command == QLatin1String("tags"))
        return RunTagsCommand(app, arguments.mid(1));
    // An unknown command exits with 2, the same status that the expr and marquee usage errors
    // return.
    std::fprintf(stderr, "vellix: unknown command '%s' (see 'vellix help')\n", qPrintable(command));
    return 2;
}
