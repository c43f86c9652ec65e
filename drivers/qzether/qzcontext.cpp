/*
 * Loads one configuration file into a context and writes it back. Load writes the defaults when
 * the file is missing, then reads the file like any other. The held table is replaced only when
 * that read succeeds.
 */
#include "qzether/qzcontext.h"

#include <QFileInfo>

namespace qz {

bool QzContext::Load(const QString& path)
{
    if (path.isEmpty())
        return false;
    if (!QFileInfo::exists(path) && !QzConfiguration::Defaults().Write(path))
        return false;
    const std::optional<QzConfiguration> configuration = QzConfiguration::Read(path);
    if (!configuration)
        return false;
    m_configuration = *configuration;
    m_initialized = true;
    return true;
}

bool QzContext::Save(const QString& path) const
{
    return m_initialized && !path.isEmpty() && m_configuration.Write(path);
}

}  // namespace qz
