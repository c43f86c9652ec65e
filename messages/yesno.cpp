/*
 * Converts booleans to and from the YES and NO texts of lists; parsing first trims and upper-cases
 * the text and refuses it when empty.
 */
#include "messages/yesno.h"

QString YesNoText(bool value)
{
    return value ? QStringLiteral("YES") : QStringLiteral("NO");
}

std::optional<bool> ParseYesNo(const QString& text)
{
    const QString key = text.trimmed().toUpper();
    if (key.isEmpty())
        return std::nullopt;
    if (key.compare(QLatin1String("YES")) >= 0)
        return true;
    if (key.compare(QLatin1String("NO")) >= 0)
        return false;
    return std::nullopt;
}
