/*
 * Turns the vellix-sim command line into SimOptions. QCommandLineParser declares every option,
 * then each option that was given is checked in turn and written into the options or their
 * SimSettings. The first bad value ends parsing with an error text, and --help returns the help
 * text instead of options. Options not given keep the defaults of SimOptions and SimSettings.
 * Every number goes through one helper that checks it against a closed range.
 */
#include "tools/vellix-sim/simoptions.h"

#include <QCommandLineParser>
#include <limits>

namespace {

// Reads text with base 0, so a 0x prefix means hex and a leading 0 means octal: "0x10" gives 16
// and "010" gives 8. Text that is not a number, or lies outside low..high inclusive, gives
// nullopt.
std::optional<qint64> Number(const QString& text, qint64 low, qint64 high)
{
    bool ok = false;
    const qint64 value = text.toLongLong(&ok, 0);
    if (!ok || value < low || value > high)
        return std::nullopt;
    return value;
}

}  // namespace

SimOptions::Parsed SimOptions::Parse(const QStringList& arguments)
{
    QCommandLineParser parser;
    const QCommandLineOption listen(QStringLiteral("listen"), QStringLiteral("TCP address (port 0: any free)"),
                                    QStringLiteral("HOST:PORT"));
    const QCommandLineOption serial(QStringLiteral("serial"), QStringLiteral("serial device or pseudo-terminal"),
                                    QStringLiteral("DEVICE"));
    const QCommandLineOption type(QStringLiteral("type"), QStringLiteral("marquee type code"), QStringLiteral("N"));
    const QCommandLineOption group(QStringLiteral("group"), QStringLiteral("group 0..15"), QStringLiteral("G"));
    const QCommandLineOption unit(QStringLiteral("unit"), QStringLiteral("unit 0..4095"), QStringLiteral("U"));
    const QCommandLineOption state(QStringLiteral("state"), QStringLiteral("state file"), QStringLiteral("FILE"));
    const QCommandLineOption failCommand(QStringLiteral("fail-command"), QStringLiteral("command code to fail"),
                                         QStringLiteral("N"));
    const QCommandLineOption status(QStringLiteral("status"), QStringLiteral("status of the failed command"),
                                    QStringLiteral("S"));
    const QCommandLineOption dropAfter(QStringLiteral("drop-after"),
                                       QStringLiteral("close a connection after this many reply bytes"),
                                       QStringLiteral("BYTES"));
    const QCommandLineOption delay(QStringLiteral("delay-ms"), QStringLiteral("wait before each reply"),
                                   QStringLiteral("MS"));
    const QCommandLineOption baud(QStringLiteral("baud"), QStringLiteral("pace both directions as a UART at N baud"),
                                  QStringLiteral("N"));
    const QCommandLineOption memory(QStringLiteral("memory"), QStringLiteral("user memory in bytes"),
                                    QStringLiteral("BYTES"));
    const QCommandLineOption memoryFault(QStringLiteral("memory-fault"),
                                         QStringLiteral("memory that fails the memory test: ram, flash or both"),
                                         QStringLiteral("WHICH"));
    // The help option is added first so that it heads the help text. The options listed in
    // addOptions follow in that order.
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption corrupt(QStringLiteral("corrupt-checksum"),
                                     QStringLiteral("flip a bit of every reply's checksum"));
    parser.addOptions({listen, serial, type, group, unit, state, failCommand, status, dropAfter, delay, corrupt, memory, baud, memoryFault});

    Parsed parsed;
    SimOptions& options = parsed.options;
    // parse rather than process, so an unknown option or a missing value becomes an error text
    // here instead of ending the program.
    if (!parser.parse(arguments)) {
        parsed.error = parser.errorText();
        return parsed;
    }
    if (parser.isSet(help)) {
        parsed.help = parser.helpText();
        return parsed;
    }
    // Any word that is not an option is refused, and only the first one is named.
    if (!parser.positionalArguments().isEmpty()) {
        parsed.error = QStringLiteral("unexpected argument: %1").arg(parser.positionalArguments().first());
        return parsed;
    }
    // Each failure returns a copy of parsed with the options half filled. A non-empty error tells
    // the caller to ignore them.
    const auto fail = [&parsed](const QString& what) {
        parsed.error = QStringLiteral("invalid %1").arg(what);
        return parsed;
    };
    if (parser.isSet(listen)) {
        const QString value = parser.value(listen);
        // The last colon splits host from port, so a host that holds colons itself stays whole:
        // "::1:10001" gives host "::1" and port 10001. colon > 0 refuses an empty host such as
        // ":10001", and port 0 is allowed.
        const qsizetype colon = value.lastIndexOf(u':');
        const std::optional<qint64> port = colon > 0 ? Number(value.mid(colon + 1), 0, 65535) : std::nullopt;
        if (!port)
            return fail(QStringLiteral("--listen (HOST:PORT)"));
        options.listenHost = value.left(colon);
        options.listenPort = quint16(*port);
    }
    // An unset option's value is empty, which leaves the link on TCP only.
    options.serialDevice = parser.value(serial);
    if (parser.isSet(type)) {
        const std::optional<qint64> code = Number(parser.value(type), 0, 255);
        if (!code)
            return fail(QStringLiteral("--type"));
        options.settings.typeCode = quint8(*code);
    }
    if (parser.isSet(group) || parser.isSet(unit)) {
        // The one not given keeps its default, 1.
        const QString one = QStringLiteral("1");
        const std::optional<qint64> groupNumber = Number(parser.isSet(group) ? parser.value(group) : one, 0, 15);
        const std::optional<qint64> unitNumber = Number(parser.isSet(unit) ? parser.value(unit) : one, 0, 4095);
        // Group 0 with unit 0 is refused, so that address can never be chosen.
        if (!groupNumber || !unitNumber || (*groupNumber == 0 && *unitNumber == 0))
            return fail(QStringLiteral("--group/--unit"));
        // The group fills the top four bits and the unit the low twelve. For --unit 5 alone, group
        // 1 gives (1 << 12) | 5 = 4101, that is 0x1005.
        options.address = quint16((*groupNumber << 12) | *unitNumber);
    }
    options.stateFile = parser.value(state);
    // The two options come together or not at all. Either one alone is an error.
    if (parser.isSet(failCommand) != parser.isSet(status))
        return fail(QStringLiteral("--fail-command: give it with --status"));
    if (parser.isSet(failCommand)) {
        const std::optional<qint64> code = Number(parser.value(failCommand), 0, 255);
        // The status must be 1..255, so zero cannot be given as the failing status.
        const std::optional<qint64> statusCode = Number(parser.value(status), 1, 255);
        if (!code || !statusCode)
            return fail(QStringLiteral("--fail-command/--status"));
        options.settings.failCommand = quint8(*code);
        options.settings.failStatus = int(*statusCode);
    }
    if (parser.isSet(dropAfter)) {
        // Zero is allowed here, and the connection is then dropped before any reply byte.
        options.dropAfterBytes = Number(parser.value(dropAfter), 0, std::numeric_limits<qint64>::max());
        if (!options.dropAfterBytes)
            return fail(QStringLiteral("--drop-after"));
    }
    if (parser.isSet(delay)) {
        // The wait is capped at 600000 ms, ten minutes.
        const std::optional<qint64> ms = Number(parser.value(delay), 0, 600000);
        if (!ms)
            return fail(QStringLiteral("--delay-ms"));
        options.delayMs = int(*ms);
    }
    if (parser.isSet(memory)) {
        // The information record carries the sizes in 32 bits.
        const std::optional<qint64> bytes = Number(parser.value(memory), 0, std::numeric_limits<quint32>::max());
        if (!bytes)
            return fail(QStringLiteral("--memory"));
        options.settings.userMemory = qsizetype(*bytes);
    }
    if (parser.isSet(baud)) {
        // 0 is refused here even though SimOptions uses 0 to mean unpaced. Leaving --baud out is
        // the only way to get an unpaced link.
        const std::optional<qint64> rate = Number(parser.value(baud), 1, 4000000);
        if (!rate)
            return fail(QStringLiteral("--baud"));
        options.baud = int(*rate);
    }
    if (parser.isSet(memoryFault)) {
        const QString which = parser.value(memoryFault);
        if (which != QLatin1String("ram") && which != QLatin1String("flash") && which != QLatin1String("both"))
            return fail(QStringLiteral("--memory-fault (ram, flash or both)"));
        // "ram" sets only ramFault, "flash" only flashFault, and "both" sets the two.
        options.settings.ramFault = which != QLatin1String("flash");
        options.settings.flashFault = which != QLatin1String("ram");
    }
    // A flag without a value: its presence alone turns the corruption on.
    options.corruptChecksum = parser.isSet(corrupt);
    return parsed;
}
