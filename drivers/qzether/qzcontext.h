#pragma once

#include <QString>

#include "qzether/qzconfiguration.h"

// What a QZEther context handle stands for: the configuration loaded into it.
namespace qz {

class QzContext {
public:
    bool IsInitialized() const { return m_initialized; }
    const QzConfiguration& Configuration() const { return m_configuration; }

    // Reads the file; a missing file is first written with the defaults. On
    // failure the context keeps what it had.
    bool Load(const QString& path);
    // Writes the loaded configuration; false before anything was loaded.
    bool Save(const QString& path) const;

private:
    bool m_initialized = false;
    QzConfiguration m_configuration;
};

}  // namespace qz
