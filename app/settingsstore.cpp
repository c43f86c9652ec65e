/*
 * Wraps one QSettings, which is either the per-user store or an INI file chosen at construction,
 * behind section/name reads and writes. Each access first maps the name to the spelling already
 * stored in that section, matched without regard to case, so reads and writes reach one key
 * whatever case the caller uses. Writes are skipped while m_readOnly is set, and Sync reports
 * success in that mode without touching disk.
 */
#include "app/settingsstore.h"

#include <QStringList>

namespace {
QString JoinKey(const QString& section, const QString& name)
{
    // An empty section names a top-level key with no leading '/'; e.g. ("", "Width") gives "Width"
    // and ("View", "Width") gives "View/Width".
    return section.isEmpty() ? name : section + QLatin1Char('/') + name;
}
}  // namespace

CSettingsStore::CSettingsStore(const QString& companyKey, const QString& productName, const QString& iniFile)
    : m_settings(iniFile.isEmpty() ? std::make_unique<QSettings>(companyKey, productName)
                                   : std::make_unique<QSettings>(iniFile, QSettings::IniFormat))
{
}

QString CSettingsStore::StoredKey(const QString& section, const QString& name) const
{
    // The group is closed again before the key is built, because the returned key must be a full
    // path from the root; only the section's direct child keys are compared.
    m_settings->beginGroup(section);
    const QStringList keys = m_settings->childKeys();
    m_settings->endGroup();
    // The first case-insensitive match in childKeys() order wins; when no spelling is stored yet,
    // the caller's own spelling becomes the key.
    for (const QString& key : keys)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return JoinKey(section, key);
    return JoinKey(section, name);
}

std::optional<QString> CSettingsStore::ReadString(const QString& section, const QString& name) const
{
    const QVariant value = m_settings->value(StoredKey(section, name));
    if (!value.isValid())
        return std::nullopt;
    // An INI value with an unquoted comma comes back as a list; it was one text.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QStringLiteral(", "));
    return value.toString();
}

QString CSettingsStore::ReadString(const QString& section, const QString& name, const QString& defaultValue) const
{
    return ReadString(section, name).value_or(defaultValue);
}

int CSettingsStore::ReadInt(const QString& section, const QString& name, int defaultValue) const
{
    const std::optional<QString> text = ReadString(section, name);
    if (!text)
        return defaultValue;
    bool ok = false;
    // Surrounding spaces are allowed, so " 42 " reads 42; "4.2" or an empty text fails toInt and
    // gives the default.
    const int value = text->trimmed().toInt(&ok);
    return ok ? value : defaultValue;
}

void CSettingsStore::WriteString(const QString& section, const QString& name, const QString& value)
{
    if (!m_readOnly)
        m_settings->setValue(StoredKey(section, name), value);
}

void CSettingsStore::WriteInt(const QString& section, const QString& name, int value)
{
    if (!m_readOnly)
        m_settings->setValue(StoredKey(section, name), value);
}

bool CSettingsStore::Sync()
{
    if (m_readOnly)
        return true;
    m_settings->sync();
    // status() after sync() is what reveals a failed write, such as an INI file that cannot be
    // written.
    return m_settings->status() == QSettings::NoError;
}
