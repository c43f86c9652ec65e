/*
 * Converts rows of cell texts to message CSV lines and tab-separated text, and back again. CsvLine
 * and SplitCsvLine work on one CSV line at a time, with Latin-1 bytes or, when the caller passes
 * utf8, UTF-8. TabSeparatedText and SplitTabSeparatedText work on whole texts of many rows.
 * Neither form quotes, so separators and line breaks inside a cell are replaced on the way out and
 * are never restored on the way in.
 */
#include "messages/messagetextrows.h"

namespace {

bool IsLineBreak(QChar c)
{
    return c == QLatin1Char('\n') || c == QLatin1Char('\r');
}

}  // namespace

QByteArray CsvLine(const QStringList& cells)
{
    QByteArray line;
    // The reservation is one byte per cell character plus one per comma and one for the line feed:
    // cells "ab" and "c" give 2 + 2 + 1 = 5, exactly the length of "ab,c\n".
    qsizetype length = cells.size();
    for (const QString& cell : cells)
        length += cell.size();
    line.reserve(length);
    for (qsizetype column = 0; column < cells.size(); ++column) {
        if (column > 0)
            line += ',';
        const QString& cell = cells[column];
        // Only the bytes just appended are rewritten, so the commas placed between cells stay
        // separators.
        const qsizetype start = line.size();
        line += cell.toLatin1();
        for (qsizetype i = start; i < line.size(); ++i) {
            char& c = line[i];
            if (c == ',')
                c = '~';
            else if (c == '\n' || c == '\r')
                c = ' ';
        }
    }
    line += '\n';
    return line;
}

QStringList SplitCsvLine(QByteArrayView line, bool utf8)
{
    while (!line.isEmpty() && (line.back() == '\n' || line.back() == '\r'))
        line.chop(1);
    QStringList cells;
    cells.reserve(line.count(',') + 1);
    qsizetype start = 0;
    // The loop runs one past the end so that the last cell, which has no comma after it, is closed
    // too: "a,,b" gives "a", "" and "b", and an empty line gives one empty cell.
    for (qsizetype i = 0; i <= line.size(); ++i) {
        if (i == line.size() || line[i] == ',') {
            const QByteArrayView cell = line.sliced(start, i - start);
            // Most cells of a message row are empty: they take no memory.
            if (cell.isEmpty())
                cells.append(QString());
            else
                cells.append(utf8 ? QString::fromUtf8(cell) : QString::fromLatin1(cell));
            start = i + 1;
        }
    }
    return cells;
}

bool HasUtf8ByteOrderMark(QByteArrayView bytes)
{
    return bytes.startsWith("\xEF\xBB\xBF");
}

QString TabSeparatedText(const std::vector<QStringList>& rows)
{
    QString text;
    for (const QStringList& row : rows) {
        for (qsizetype column = 0; column < row.size(); ++column) {
            if (column > 0)
                text += QLatin1Char('\t');
            QString cell = row[column];
            for (QChar& c : cell)
                if (c == QLatin1Char('\t') || IsLineBreak(c))
                    c = QLatin1Char(' ');
            text += cell;
        }
        text += QLatin1Char('\n');
    }
    return text;
}

std::vector<QStringList> SplitTabSeparatedText(const QString& text)
{
    std::vector<QStringList> rows;
    for (QStringView line : QStringView(text).split(QLatin1Char('\n'))) {
        while (!line.isEmpty() && line.back() == QLatin1Char('\r'))
            line.chop(1);
        // Lines of only whitespace are skipped too, so a text that ends in a line feed adds no
        // empty row.
        if (line.trimmed().isEmpty())
            continue;
        QStringList cells;
        for (QStringView cell : line.split(QLatin1Char('\t')))
            cells.append(cell.toString());
        rows.push_back(std::move(cells));
    }
    return rows;
}
