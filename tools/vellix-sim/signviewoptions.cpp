/*
 * Registers the sign-view options on a shared QCommandLineParser and turns their values into
 * SignViewOptions. The constructor has to run before the parser processes the command line, since
 * only then does the parser know these options. Read runs afterwards and checks the options in
 * turn, returning the first error text it finds or an empty string. Options left unset keep the
 * defaults of SignViewOptions.
 */
#include "tools/vellix-sim/signviewoptions.h"

namespace {

// Upper bounds for --lines, --columns and --at-ms; the last is one day in milliseconds, 86400000.
constexpr int kMaxLines = 8;
constexpr int kMaxColumns = 320;
constexpr qint64 kMaxAtMs = qint64(24) * 3600 * 1000;

std::optional<qint64> Number(const QString& text, qint64 low, qint64 high)
{
    bool ok = false;
    // Only base 10 is read, so text like 0x10 or 5ms is refused, and so is any value outside
    // low..high.
    const qint64 value = text.toLongLong(&ok, 10);
    if (!ok || value < low || value > high)
        return std::nullopt;
    return value;
}

}  // namespace

CSignViewOptionParser::CSignViewOptionParser(QCommandLineParser& parser)
    : m_window(QStringLiteral("window"), QStringLiteral("show the sign's face in a window")),
      m_lines(QStringLiteral("lines"), QStringLiteral("lines of the sign, 1..8 (default 4)"), QStringLiteral("L")),
      m_columns(QStringLiteral("columns"), QStringLiteral("columns of the sign (default 20)"), QStringLiteral("C")),
      m_snapshot(QStringLiteral("snapshot"), QStringLiteral("write the face as a PNG and end"), QStringLiteral("FILE")),
      m_atMs(QStringLiteral("at-ms"), QStringLiteral("simulated time before the snapshot"), QStringLiteral("N")),
      m_set(QStringLiteral("set"), QStringLiteral("set a tag before the sign starts"), QStringLiteral("TAG=VALUE")),
      m_clock(QStringLiteral("clock"), QStringLiteral("the sign's time at start"), QStringLiteral("YYYY-MM-DDTHH:MM:SS"))
{
    parser.addOptions({m_window, m_lines, m_columns, m_snapshot, m_atMs, m_set, m_clock});
}

QString CSignViewOptionParser::Read(const QCommandLineParser& parser, SignViewOptions& options) const
{
    options.window = parser.isSet(m_window);
    options.snapshotFile = parser.value(m_snapshot);
    // A window and a snapshot rule each other out.
    if (options.window && !options.snapshotFile.isEmpty())
        return QStringLiteral("invalid --window: not with --snapshot");
    if (parser.isSet(m_lines)) {
        const std::optional<qint64> lines = Number(parser.value(m_lines), 1, kMaxLines);
        if (!lines)
            return QStringLiteral("invalid --lines (1..%1)").arg(kMaxLines);
        options.geometry.lines = int(*lines);
    }
    if (parser.isSet(m_columns)) {
        const std::optional<qint64> columns = Number(parser.value(m_columns), 1, kMaxColumns);
        if (!columns)
            return QStringLiteral("invalid --columns (1..%1)").arg(kMaxColumns);
        options.geometry.columns = int(*columns);
    }
    if (parser.isSet(m_atMs)) {
        const std::optional<qint64> ms = Number(parser.value(m_atMs), 0, kMaxAtMs);
        if (!ms)
            return QStringLiteral("invalid --at-ms");
        options.atMs = *ms;
    }
    options.tagSettings = parser.values(m_set);
    for (const QString& setting : options.tagSettings)
        if (setting.indexOf(u'=') <= 0)
            return QStringLiteral("invalid --set %1 (TAG=VALUE)").arg(setting);
    if (parser.isSet(m_clock)) {
        // Text that Qt::ISODate parsing cannot read gives an invalid QDateTime, and so the error
        // below.
        const QDateTime clock = QDateTime::fromString(parser.value(m_clock), Qt::ISODate);
        if (!clock.isValid())
            return QStringLiteral("invalid --clock (YYYY-MM-DDTHH:MM:SS)");
        options.clock = clock;
    }
    // Checked last: settings that only matter while the sign is shown are refused unless
    // --snapshot or --window is given.
    if ((parser.isSet(m_atMs) || !options.tagSettings.isEmpty() || options.clock) && !options.ShowsSign())
        return QStringLiteral("invalid --at-ms/--set/--clock: they go with --snapshot or --window");
    return {};
}
