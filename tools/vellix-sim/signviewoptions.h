#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

#include "messages/ledlayout.h"

// What of the sign's face the program shows: a window, or one picture taken
// after some simulated time.
struct SignViewOptions {
    bool window = false;
    LedGeometry geometry;  // 4 lines of 20 columns
    QString snapshotFile;  // empty: none
    qint64 atMs = 0;
    QStringList tagSettings;  // TAG=VALUE, set before the sign starts
    std::optional<QDateTime> clock;  // the sign's time at start; none: the marquee's

    bool ShowsSign() const { return window || !snapshotFile.isEmpty(); }
};

// The command-line options of the sign's face, added to the program's parser.
class CSignViewOptionParser {
public:
    explicit CSignViewOptionParser(QCommandLineParser& parser);
    // An error text, empty when the options were understood.
    QString Read(const QCommandLineParser& parser, SignViewOptions& options) const;

private:
    QCommandLineOption m_window;
    QCommandLineOption m_lines;
    QCommandLineOption m_columns;
    QCommandLineOption m_snapshot;
    QCommandLineOption m_atMs;
    QCommandLineOption m_set;
    QCommandLineOption m_clock;
};
