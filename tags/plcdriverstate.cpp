#include "tags/plcdriverstate.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

std::optional<QByteArray> FileBytesIfAny(const QString& path)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

bool PutFileBack(const QString& path, const std::optional<QByteArray>& bytes)
{
    if (path.isEmpty())
        return true;
    if (!bytes)
        return !QFile::exists(path) || QFile::remove(path);
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(*bytes) == bytes->size() && file.commit();
}

namespace {

// Only where the drivers have their folder: a bare name would be a file of
// whatever folder the program runs in.
QString ConfigurationFileOf(const CPlcDriverManager& drivers)
{
    const QString path = drivers.ConfigurationPath();
    return QDir::isAbsolutePath(path) ? path : QString();
}

}  // namespace

CPlcDriverState CPlcDriverState::Take(const CPlcDriverManager& drivers)
{
    CPlcDriverState state;
    for (int plc : {1, 2}) {
        state.m_selections[std::size_t(plc - 1)] = drivers.Selection(plc);
        state.m_attributeFiles[std::size_t(plc - 1)] = FileBytesIfAny(drivers.AtrPath(plc));
    }
    state.m_configurationFile = FileBytesIfAny(ConfigurationFileOf(drivers));
    return state;
}

bool CPlcDriverState::Restore(CPlcDriverManager& drivers) const
{
    bool restored = true;
    for (int plc : {1, 2}) {
        const PlcSelection& selection = m_selections[std::size_t(plc - 1)];
        // A driver that stays is not loaded again.
        if (!(drivers.Selection(plc) == selection))
            restored = drivers.RestoreSelection(plc, selection) && restored;
        restored = PutFileBack(drivers.AtrPath(plc), m_attributeFiles[std::size_t(plc - 1)]) && restored;
    }
    restored = PutFileBack(ConfigurationFileOf(drivers), m_configurationFile) && restored;
    // The drivers take their settings from the files put back.
    drivers.PrepareAttributeFiles();
    return restored;
}
