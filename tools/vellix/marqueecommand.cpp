/*
 * Runs the marquee subcommands that are not online ones. It takes the connection, address and
 * option flags out of the arguments and checks their combination. Write and read go to the
 * transfer code, and send-message and delete-message go to the edit code. Info, clock and the
 * one-call operations run here over a comm interface, printing tab-separated lines. The exit
 * status is 0 on success, 1 when a marquee call fails and 2 for bad usage.
 */
#include "marqueecommand.h"
#include "commandarguments.h"

#include <QDateTime>
#include <cstdio>
#include <functional>
#include <map>

#include "app/corvelmarqueeapp.h"
#include "comm/clockrecord.h"
#include "comm/comminterface.h"
#include "comm/marqueeinfo.h"
#include "marqueeconnection.h"
#include "marqueeeditcommand.h"
#include "marqueetransfer.h"
#include "onlinecommand.h"

namespace {

// Returns 2, the usage status, so that callers can return its result directly.
int Usage()
{
    std::fprintf(stderr,
                 "usage: vellix marquee info|clock [--set now]|reboot|clear|ram-to-flash|flash-to-ram\n"
                 "           --connection C [--group G --unit U]\n"
                 "       vellix marquee write FILE.vlx --connection C [--connection C2 ...] [--verify]\n"
                 "       vellix marquee read FILE.vlx --connection C\n"
                 "       vellix marquee send-message FILE.vlx NUMBER [--power-up] --connection C\n"
                 "       vellix marquee delete-message NUMBER [--power-up] --connection C\n"
                 "       C: localhost|tcp:HOST:PORT|serial:DEVICE\n");
    return 2;
}

void Print(const QString& line)
{
    std::printf("%s\n", line.toUtf8().constData());
}

int Info(CCorvelMarqueeApp& app, CCommInterface& comm)
{
    const std::optional<MarqueeInfo> info = comm.ReadMarqueeInfo();
    // A failed read exits 1 without printing anything here.
    if (!info)
        return 1;
    // An unknown type code prints as Unknown Device, still followed by the code in parentheses.
    const QString model = app.Panel().ModelName(info->TypeCode());
    Print(QStringLiteral("Product Type\t%1 (%2)")
              .arg(model.isEmpty() ? QStringLiteral("Unknown Device") : model)
              .arg(info->TypeCode()));
    Print(QStringLiteral("Exec Software\t%1").arg(info->FirmwareVersionText()));
    Print(QStringLiteral("Hardware\t%1").arg(QChar::fromLatin1(info->HardwareRevision())));
    Print(QStringLiteral("Boot Software\t%1").arg(info->BootVersionText()));
    // Each memory figure prints as its name, a tab and its byte count, in this order.
    const std::pair<const char*, quint32> memory[] = {
        {"Exec Flash", info->ExecFlash()},         {"User Memory Flash", info->UserFlash()},
        {"System Memory", info->SystemMemory()},   {"Driver Memory", info->DriverMemory()},
        {"User Program", info->UserProgramSize()}, {"Free Memory", info->FreeMemory()},
        {"User Memory", info->TotalUserMemory()},
    };
    for (const auto& [name, bytes] : memory)
        Print(QStringLiteral("%1\t%2").arg(QString::fromLatin1(name)).arg(bytes));
    const auto plc1 = info->Plc1DriverId();
    // The driver id prints as its first two parts joined by a slash, and the revision as a single
    // character.
    Print(QStringLiteral("PLC Driver\t%1/%2 revision %3")
              .arg(plc1[0])
              .arg(plc1[1])
              .arg(QChar::fromLatin1(char(info->Plc1DriverRevision()))));
    return 0;
}

int Clock(CCommInterface& comm, bool set)
{
    // With --set now, the marquee's clock is set from this computer's current time and then read
    // back, so the printed time is what the marquee holds.
    if (set && !comm.SetClock(ClockRecord::FromDateTime(QDateTime::currentDateTime(), true).Bytes()))
        return 1;
    const std::optional<QByteArray> bytes = comm.ReadClock();
    // A missing reply and bytes that do not parse both exit 1.
    const std::optional<ClockRecord> clock = bytes ? ClockRecord::Parse(*bytes) : std::nullopt;
    if (!clock)
        return 1;
    Print(QStringLiteral("Time (Hr: Min: Sec)\t%1").arg(clock->TimeText()));
    Print(QStringLiteral("Date (MM/DD/YY)\t%1").arg(clock->DateText()));
    return 0;
}

}  // namespace

int RunMarqueeCommand(CCorvelMarqueeApp& app, const QStringList& given, const QStringList& globalFlags)
{
    // Online subcommands are handled first; an empty result means the verb is not one of them, and
    // the arguments are parsed here.
    if (const std::optional<int> status = RunOnlineMarqueeCommand(app, given))
        return *status;
    QStringList arguments = given;
    QStringList connections;
    // Every --connection is taken in order until none is left; an empty value also ends the loop.
    for (QString connection = TakeOption(arguments, QStringLiteral("--connection")); !connection.isEmpty();
         connection = TakeOption(arguments, QStringLiteral("--connection")))
        connections << connection;
    const QString group = TakeOption(arguments, QStringLiteral("--group"));
    const QString unit = TakeOption(arguments, QStringLiteral("--unit"));
    // A --set value other than now is taken out and ignored, and the clock is then only read.
    const bool setClock = TakeOption(arguments, QStringLiteral("--set")) == QLatin1String("now");
    const bool verify = arguments.removeAll(QStringLiteral("--verify")) > 0;
    const QString verb = arguments.value(0);
    const bool edit = verb == QLatin1String("send-message") || verb == QLatin1String("delete-message");
    const bool transfer = verb == QLatin1String("write") || verb == QLatin1String("read");
    const bool several = verb == QLatin1String("write");
    // Once the options are out, write and read must leave exactly the verb and a file, and other
    // verbs only the verb; the edit verbs check their own arguments. Only write accepts several
    // connections or --verify, so read with two connections prints the usage.
    if ((!edit && arguments.size() != (transfer ? 2 : 1)) || connections.isEmpty() || (connections.size() > 1 && !several) ||
        (verify && !several))
        return Usage();
    // An invalid group or unit exits 2 without any message here.
    if (!UseGroupAndUnit(app, group, unit))
        return 2;
    if (transfer) {
        // Group and unit also go into the request as option text, beside the global flags.
        TransferRequest request{arguments[1], connections, verify, globalFlags, {}};
        if (!group.isEmpty())
            request.addressOptions << QStringLiteral("--group") << group;
        if (!unit.isEmpty())
            request.addressOptions << QStringLiteral("--unit") << unit;
        // write goes to the write runner even with a single connection.
        return several ? RunMarqueeWrite(app, request) : RunMarqueeRead(app, request);
    }
    // From here on there is exactly one connection.
    const QString connection = connections.first();
    if (!UseConnection(app, connection)) {
        std::fprintf(stderr, "vellix: %s is not a connection\n", qPrintable(connection));
        return 2;
    }

    if (edit) {
        const int edited = RunMarqueeEditCommand(app, arguments);
        // A 2 from the edit code prints this command's usage, which lists the edit verbs, and
        // still exits 2.
        return edited == 2 ? Usage() : edited;
    }
    CCommInterface comm;
    // Status texts go to stderr, keeping stdout for the results.
    comm.SetStatusSink([](const QString& text) { std::fprintf(stderr, "%s\n", qPrintable(text)); });
    // The one-call operations differ only in the call they make, so a table maps each verb to it.
    // Each lambda holds comm by reference and runs at most once, while comm is alive.
    const std::map<QString, std::function<bool()>> single = {
        {QStringLiteral("reboot"), [&comm] { return comm.WarmStart(); }},
        {QStringLiteral("clear"), [&comm] { return comm.ClearMemory(); }},
        {QStringLiteral("ram-to-flash"), [&comm] { return comm.CopyRamToFlash(); }},
        {QStringLiteral("flash-to-ram"), [&comm] { return comm.CopyFlashToRam(); }},
    };
    if (verb == QLatin1String("info"))
        return Info(app, comm);
    if (verb == QLatin1String("clock"))
        return Clock(comm, setClock);
    const auto operation = single.find(verb);
    if (operation == single.end())
        return Usage();
    // A failed call exits 1; success prints "done".
    if (!operation->second())
        return 1;
    Print(QStringLiteral("done"));
    return 0;
}
