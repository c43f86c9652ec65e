#pragma once

#include <QString>
#include <optional>

#include "tools/vellix-sim/simstate.h"

// The file a marquee keeps its state in across runs, replaced whole on every
// save so that a crash leaves either the old or the new state.
class CSimStateFile {
public:
    explicit CSimStateFile(QString path);

    struct Loaded {
        SimState state;
        bool ok = true;  // false: the file exists but cannot be read or is damaged
    };
    // A missing file is a fresh marquee.
    Loaded Load() const;
    bool Save(const SimState& state) const;

private:
    QString m_path;
};
