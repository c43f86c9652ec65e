/*
 * Runs the driver's set-up for one PLC, or applies settings given as bytes, and then settles what
 * happens to that PLC's tags. Run and Apply both copy the attribute file first, and also the
 * configuration file when it is involved, before anything changes them. Settle then checks every
 * tag of that PLC again. It either keeps the new settings, makes the invalid tags internal, or
 * writes the copies back and has the drivers read the files again.
 */
#include "tags/plccomsetup.h"

#include <QFile>
#include <QSaveFile>

#include "base/messageids.h"
#include "base/showmessage.h"
#include "tags/plcdrivermanager.h"
#include "tags/plctagconverter.h"
#include "tags/tagdatabase.h"

namespace {

// More names than a message box can show are summed up.
constexpr int kNamesShown = 20;

QString NameList(const QStringList& names)
{
    // Example: 25 names show the first 20, followed by a last line "... and 5 more".
    QStringList shown = names.mid(0, kNamesShown);
    if (names.size() > kNamesShown)
        shown << QStringLiteral("... and %1 more").arg(names.size() - kNamesShown);
    return shown.join(u'\n');
}

}  // namespace

CPlcComSetup::FileCopy CPlcComSetup::Take(const QString& path)
{
    FileCopy copy{path, std::nullopt};
    QFile file(path);
    // A file that cannot be opened is recorded as absent, so putting the copy back removes any
    // file found at that path.
    if (file.open(QIODevice::ReadOnly))
        copy.bytes = file.readAll();
    return copy;
}

bool CPlcComSetup::PutBack(const FileCopy& copy)
{
    // An empty path marks a copy that was never taken, such as the default configuration copy, and
    // there is nothing to do for it.
    if (copy.path.isEmpty())
        return true;
    if (!copy.bytes)
        return !QFile::exists(copy.path) || QFile::remove(copy.path);
    QSaveFile file(copy.path);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves the old file in place.
    return file.open(QIODevice::WriteOnly) && file.write(*copy.bytes) == copy.bytes->size() && file.commit();
}

QStringList CPlcComSetup::InvalidTagNames(int plc)
{
    QStringList names;
    for (const CTagList& tag : m_tags.Tags()) {
        if (tag.PlcNumber() == plc && !m_drivers.Validate(plc, tag.address))
            names << tag.name;
    }
    return names;
}

CPlcComSetup::Outcome CPlcComSetup::Run(int plc)
{
    if (!m_drivers.IsDriverLoaded(plc))
        return Outcome::Unchanged;
    const bool configurationLibrary = m_drivers.Kind(plc) == PlcDriverKind::ConfigurationLibrary;
    const FileCopy attributes = Take(m_drivers.AtrPath(plc));
    // The configuration file is copied only for a configuration-library driver; otherwise the
    // copy's empty path makes restoring skip it.
    const FileCopy configuration = configurationLibrary ? Take(m_drivers.ConfigurationPath()) : FileCopy{};
    if (!m_drivers.LaunchConfiguration(plc))
        return Outcome::Unchanged;
    return Settle(plc, attributes, configuration);
}

CPlcComSetup::Outcome CPlcComSetup::Apply(int plc, const QByteArray& attributeFile, const QByteArray& configurationFile)
{
    if (!m_drivers.IsDriverLoaded(plc) || m_drivers.AtrPath(plc).isEmpty())
        return Outcome::Unchanged;
    const FileCopy attributes = Take(m_drivers.AtrPath(plc));
    const FileCopy configuration =
        configurationFile.isEmpty() ? FileCopy{} : Take(m_drivers.ConfigurationPath());
    // An optional that holds nothing never equals the given bytes, so a missing attribute file
    // always counts as a change.
    if (attributes.bytes == attributeFile && (configurationFile.isEmpty() || configuration.bytes == configurationFile))
        return Outcome::Unchanged;
    // Writes each file in turn; the configuration pair is skipped when no configuration bytes were
    // given, because its copy then has an empty path.
    for (const auto& [copy, bytes] : {std::pair{&attributes, &attributeFile}, std::pair{&configuration, &configurationFile}}) {
        if (copy->path.isEmpty() || PutBack(FileCopy{copy->path, *bytes}))
            continue;
        ShowMessage(IDS_PLC_COM_SETUP_NOT_WRITTEN, MessageBoxType::IconError, copy->path);
        // After a failed write, both copies go back, which also undoes a file already written.
        PutBack(attributes);
        PutBack(configuration);
        return Outcome::Unchanged;
    }
    if (!configurationFile.isEmpty())
        m_drivers.InitializeConfiguration();
    m_drivers.PrepareAttributeFiles();
    return Settle(plc, attributes, configuration);
}

CPlcComSetup::Outcome CPlcComSetup::Settle(int plc, const FileCopy& attributes, const FileCopy& configuration)
{
    const bool configurationLibrary = m_drivers.Kind(plc) == PlcDriverKind::ConfigurationLibrary;
    const QStringList invalid = InvalidTagNames(plc);
    if (invalid.isEmpty())
        return Outcome::Changed;
    if (ShowMessage(IDS_PLC_COM_SETUP_TAGS_INVALID, MessageBoxType::OkCancel | MessageBoxType::IconWarning,
                    m_drivers.PlcName(plc), NameList(invalid))
        == MessageBoxButton::Ok) {
        // Each matching tag is copied, converted and put back at the same position with Replace.
        for (int position = 0; position < m_tags.Size(); ++position) {
            CTagList tag = m_tags.Tags()[std::size_t(position)];
            if (tag.PlcNumber() == plc && invalid.contains(tag.name)) {
                CPlcTagConverter::MakeInternal(tag);
                m_tags.Replace(position, std::move(tag));
            }
        }
        return Outcome::TagsMadeInternal;
    }

    // On Cancel both copies go back; an error is shown for each file that cannot be restored, and
    // the drivers still reread what is there.
    for (const FileCopy* copy : {&attributes, &configuration}) {
        if (!PutBack(*copy))
            ShowMessage(IDS_PLC_COM_SETUP_NOT_RESTORED, MessageBoxType::IconError, copy->path);
    }
    // The drivers take the settings back from the files as they were.
    if (configurationLibrary)
        m_drivers.InitializeConfiguration();
    m_drivers.PrepareAttributeFiles();
    return Outcome::Restored;
}
