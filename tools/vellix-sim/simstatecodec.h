#pragma once

#include <QByteArray>
#include <optional>

#include "tools/vellix-sim/simstate.h"

// The state file's bytes: a tag and a version, then every field of the state.
class CSimStateCodec {
public:
    static QByteArray Encode(const SimState& state);
    // None when the bytes are not a whole state written by Encode.
    static std::optional<SimState> Decode(const QByteArray& bytes);
};
