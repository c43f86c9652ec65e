#pragma once

#include <QByteArray>
#include <optional>

#include "tools/vellix-sim/simstate.h"

// The revision a firmware image names: the text "REV " followed by a letter,
// a dot and a number ("REV D.5"), looked for in the data of the image's
// Intel HEX records, or in its bytes when it is no Intel HEX file.
std::optional<SimFirmwareRevision> SimFirmwareRevisionOf(const QByteArray& image);
