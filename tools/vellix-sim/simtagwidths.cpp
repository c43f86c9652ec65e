/*
 * Parses the image and returns its per-index widths. An image that cannot be parsed gives the same
 * empty map as an empty image.
 */
#include "tools/vellix-sim/simtagwidths.h"

#include <optional>

#include "tools/vellix-sim/simtagdatabase.h"

std::map<quint16, SimTagWidth> SimTagWidthsOf(const QByteArray& image)
{
    const std::optional<SimTagDatabase> database = SimTagDatabase::Parse(image);
    return database ? database->Widths() : std::map<quint16, SimTagWidth>{};
}
