#pragma once

#include <QSettings>
#include <QString>
#include <memory>
#include <optional>

// The per-user settings store. Sections nest with '/'; "" is the
// application's own key. Value names are matched without regard to case, so a
// value written as "Group and Unit Value" replaces one read as "Group And Unit Value".
class CSettingsStore final {
public:
    // The per-user store of company/product, or the INI file iniFile when it is given.
    CSettingsStore(const QString& companyKey, const QString& productName, const QString& iniFile = {});

    std::optional<QString> ReadString(const QString& section, const QString& name) const;
    QString ReadString(const QString& section, const QString& name, const QString& defaultValue) const;
    // A value that is missing or not a whole number reads as defaultValue.
    int ReadInt(const QString& section, const QString& name, int defaultValue) const;

    // Writes are dropped while the store is read-only.
    void SetReadOnly(bool readOnly) { m_readOnly = readOnly; }
    void WriteString(const QString& section, const QString& name, const QString& value);
    void WriteInt(const QString& section, const QString& name, int value);

    // Pushes what was written to disk; false when the store could not be written.
    bool Sync();

private:
    // The key as it is stored, or section/name when there is none yet.
    QString StoredKey(const QString& section, const QString& name) const;

    std::unique_ptr<QSettings> m_settings;
    bool m_readOnly = false;
};
