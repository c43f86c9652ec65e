#pragma once

#include <QString>

#include "tools/vellix-sim/signviewoptions.h"

class CSimMarquee;
class CVirtualSign;

// Sets the tags of the command line (TAG=VALUE each); the error names the
// first one the sign refused, empty when all were taken.
QString ApplyTagSettings(CVirtualSign& sign, const QStringList& settings);

// Runs the sign for the options' simulated time without a window and writes
// what its face shows then. The error is empty on success.
QString TakeSignSnapshot(CSimMarquee& marquee, const SignViewOptions& options);
