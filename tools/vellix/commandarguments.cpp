/*
 * Removes named options and flags from an argument list in place, so that what is left can be
 * checked for size.
 */
#include "commandarguments.h"

QString TakeOption(QStringList& arguments, const QString& name)
{
    const qsizetype at = arguments.indexOf(name);
    // A trailing name with no value after it stays in the list and gives empty.
    if (at < 0 || at + 1 >= arguments.size())
        return {};
    const QString value = arguments[at + 1];
    arguments.remove(at, 2);
    return value;
}

bool TakeFlag(QStringList& arguments, const QString& name)
{
    return arguments.removeAll(name) > 0;
}
