/*
 * Compares two tag names one character at a time, lower-casing letters. Where both sides reach a
 * digit, it compares the whole digit runs by value. The result is always -1, 0 or 1.
 */
#include "controllogix/clxnameorder.h"

namespace clx {

namespace {

bool IsDigit(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

QStringView DigitRun(QStringView text, qsizetype from)
{
    qsizetype end = from;
    while (end < text.size() && IsDigit(text[end]))
        ++end;
    return text.mid(from, end - from);
}

int Sign(int value)
{
    return (value > 0) - (value < 0);
}

}  // namespace

int ClxNameOrder::Compare(QStringView a, QStringView b)
{
    qsizetype i = 0;
    qsizetype j = 0;
    // Example: "Recipe[9]" against "Recipe[10]" matches up to the digits, then the runs "9" and
    // "10" differ in length, giving -1; "Tank" and "TANK" give 0.
    while (i < a.size() && j < b.size()) {
        if (IsDigit(a[i]) && IsDigit(b[j])) {
            // Numbers carry no leading zeros, so the longer one is larger.
            const QStringView x = DigitRun(a, i);
            const QStringView y = DigitRun(b, j);
            if (x.size() != y.size())
                return x.size() < y.size() ? -1 : 1;
            if (const int order = x.compare(y); order != 0)
                return Sign(order);
            i += x.size();
            j += y.size();
            continue;
        }
        const char16_t x = a[i].toLower().unicode();
        const char16_t y = b[j].toLower().unicode();
        if (x != y)
            return x < y ? -1 : 1;
        ++i;
        ++j;
    }
    // When one name is a prefix of the other, the longer one sorts after, so "Tank" comes before
    // "Tank2"; both used up gives 0.
    return Sign(int(a.size() - i) - int(b.size() - j));
}

}  // namespace clx
