#pragma once

#include <QByteArray>
#include <array>
#include <optional>

#include "tags/plcdrivermanager.h"

// The bytes of a file; none when there is no file to read.
std::optional<QByteArray> FileBytesIfAny(const QString& path);
// Puts a file back as it was: its old bytes, or no file when there was none.
// false when that could not be done.
bool PutFileBack(const QString& path, const std::optional<QByteArray>& bytes);

// What the project's two PLC slots hold besides the tags: each PLC's driver,
// the bytes of its attribute file ("none" where there is no file) and of the
// configuration-library driver's "Temp.cfg", so that a change of PLC can be
// put back whole.
class CPlcDriverState final {
public:
    // The project path of drivers names the attribute files.
    static CPlcDriverState Take(const CPlcDriverManager& drivers);

    // Puts the drivers and their attribute files back, then lets the drivers
    // load their attributes. false when a driver did not load (M12 shown) or
    // a file could not be put back.
    bool Restore(CPlcDriverManager& drivers) const;

    bool operator==(const CPlcDriverState&) const = default;

private:
    std::array<PlcSelection, 2> m_selections;
    std::array<std::optional<QByteArray>, 2> m_attributeFiles;
    std::optional<QByteArray> m_configurationFile;
};
