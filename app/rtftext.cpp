/*
 * Turns RTF bytes into plain text in one pass. A stack holds one flag per open group, saying
 * whether that group's text is kept. Runs of plain bytes and \'hh escapes are decoded as
 * Windows-1252. Control words yield line breaks or tabs, or mark a destination whose text is
 * skipped. Closing a group restores its parent's flag.
 */
#include "app/rtftext.h"

#include <QStringDecoder>
#include <vector>

namespace {

bool IsLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Destinations whose text is not part of the document.
bool IsSkippedDestination(const QByteArray& word)
{
    static const char* const kSkipped[] = {"fonttbl", "colortbl", "stylesheet", "info", "pict", "header",
                                           "footer", "listtable", "listoverridetable", "generator", "rsidtbl"};
    for (const char* skipped : kSkipped)
        if (word == skipped)
            return true;
    return false;
}

}  // namespace

QString RtfToPlainText(const QByteArray& rtf)
{
    QStringDecoder cp1252("Windows-1252");
    QString text;
    // Whether each open group is skipped.
    std::vector<bool> skipping{false};
    const auto append = [&](const QString& piece) {
        if (!skipping.back())
            text += piece;
    };
    const qsizetype size = rtf.size();
    for (qsizetype at = 0; at < size;) {
        const char c = rtf[at];
        if (c == '{') {
            // A new group copies its parent's flag, so groups nested inside a skipped destination
            // stay skipped.
            skipping.push_back(skipping.back());
            ++at;
            // "{\*\dest ...}" is an optional destination: never text.
            if (at + 1 < size && rtf[at] == '\\' && rtf[at + 1] == '*')
                skipping.back() = true;
            continue;
        }
        if (c == '}') {
            // The outermost entry is never popped, so a stray '}' cannot empty the stack.
            if (skipping.size() > 1)
                skipping.pop_back();
            ++at;
            continue;
        }
        // Raw line breaks in RTF are only formatting; newlines come from \par and \line.
        if (c == '\r' || c == '\n') {
            ++at;
            continue;
        }
        if (c != '\\') {
            const qsizetype start = at;
            while (at < size && rtf[at] != '\\' && rtf[at] != '{' && rtf[at] != '}' && rtf[at] != '\r' &&
                   rtf[at] != '\n')
                ++at;
            append(cp1252.decode(rtf.mid(start, at - start)));
            continue;
        }
        ++at;  // the backslash
        if (at >= size)
            break;
        const char next = rtf[at];
        if (next == '\'') {
            if (at + 2 < size && HexValue(rtf[at + 1]) >= 0 && HexValue(rtf[at + 2]) >= 0) {
                // For example, \'e9 gives byte 0xE9, which Windows-1252 decodes as é.
                const char byte = char(HexValue(rtf[at + 1]) * 16 + HexValue(rtf[at + 2]));
                append(cp1252.decode(QByteArray(1, byte)));
                at += 3;
            } else {
                // A cut or malformed "\'hh": its digits are no text.
                ++at;
                for (int digit = 0; digit < 2 && at < size && HexValue(rtf[at]) >= 0; ++digit)
                    ++at;
            }
            continue;
        }
        if (!IsLetter(next)) {
            // An escaped symbol: "\\", "\{", "\}", "\~" and the like.
            if (next == '\\' || next == '{' || next == '}')
                append(QString(QLatin1Char(next)));
            else if (next == '~')
                append(QString(QChar(0x00A0)));
            ++at;
            continue;
        }
        const qsizetype wordStart = at;
        while (at < size && IsLetter(rtf[at]))
            ++at;
        const QByteArray word = rtf.mid(wordStart, at - wordStart);
        // A numeric parameter, which may be negative, is read past and ignored: \fs24 yields the
        // word fs.
        if (at < size && (rtf[at] == '-' || (rtf[at] >= '0' && rtf[at] <= '9'))) {
            ++at;
            while (at < size && rtf[at] >= '0' && rtf[at] <= '9')
                ++at;
        }
        // A single space after a control word is its delimiter, not text.
        if (at < size && rtf[at] == ' ')
            ++at;
        // This marks the rest of the current group as skipped, so in {\fonttbl ...} none of the
        // font table reaches the text.
        if (IsSkippedDestination(word))
            skipping.back() = true;
        else if (word == "par" || word == "line")
            append(QStringLiteral("\n"));
        else if (word == "tab")
            append(QStringLiteral("\t"));
    }
    return text;
}
