#pragma once

#include <QString>

// Folders are kept with a trailing '/', so that a file name can be appended.
inline QString WithTrailingSlash(QString folder)
{
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}
