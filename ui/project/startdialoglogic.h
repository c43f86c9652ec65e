#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "app/corvelmarqueeapp.h"
#include "ui/project/plcchoice.h"

// What the project chosen in the start-up dialog holds already, read from
// its file when the name is committed.
struct ExistingProjectPlcs {
    PlcChoice plcs;
    // How many PLCs the driver of each PLC maps (its attribute file decides).
    std::array<int, 2> mappedPlcs{1, 1};
};

// A PLC's communication set-up made in the start-up dialog, before its
// project is open: the files the driver wrote for it.
struct PendingComSetup {
    PlcIdentifier identifier{0, 0};
    QByteArray attributeFile;
    QByteArray configurationFile;  // "Temp.cfg" of a configuration-library driver, else empty
};

// What the start-up dialog leaves to do once the project is open: PLC
// changes the user made to an existing project.
struct StartDialogFollowUp {
    std::array<std::optional<PendingComSetup>, 2> comSetup;  // per PLC, applied after the PLC changes
    std::array<bool, 2> makeTagsInternal{false, false};  // per PLC (Ethernet question answered No)
    bool deselectSecondPlc = false;                       // 335 answered Yes
    std::optional<PlcIdentifier> changePlc1;
    std::optional<PlcIdentifier> changePlc2;
    bool tagsModified = false;
};

// The behaviour of the start-up dialog ("Project Information") without its
// widgets: the action, the project name and its checks, the conversion
// questions in their order, and the result handed to the project's opening.
class CStartDialogLogic final {
public:
    // The backup copy dialog for a project file: true when it made the copy.
    using BackupRunner = std::function<bool(const QString& projectFile)>;

    explicit CStartDialogLogic(CCorvelMarqueeApp& app);

    // Opening the dialog: defaults, and the name it starts with (the command
    // line's project, used once, else "LastProject").
    QString Open();

    // "Open / New Project": the in-memory project is emptied and the names of
    // the folder's projects listed.
    void ChooseOpenOrNew();
    // "Edit Marquee Online" before the read: false (after 163) when Ethernet
    // has not been configured.
    bool ChooseEditOnline();
    // The read of action 2 has made the on-line working set (or failed).
    void SetOnlineReadResult(bool read, const PlcChoice& plcs);
    // "Clear Setup": no action, no project, empty fields.
    void Clear();

    std::optional<EditMode> Action() const { return m_action; }
    const QString& Folder() const { return m_folder; }
    const QStringList& NameList() const { return m_names; }
    // "%I%M%S" of now: the name proposed for a new project.
    static QString ProposedName();
    static QString ProposedName(int hour24, int minute, int second);

    // Project name checks, each showing its message: 347, then 336.
    static bool ValidateProjectName(const QString& name);
    // The file name check used elsewhere: 586 for a missing name, 647 for a
    // forbidden character (warning icon) or a bad first or last character.
    static bool CheckFileName(const QString& name);
    static bool IsValidFileName(const QString& name);

    // Commits a typed or listed name in the folder shown. An existing project
    // is read for its PLCs; false (fields unchanged) when it cannot be read.
    bool CommitName(const QString& typed);
    // A file picked with "Browse...": its extension decides its kind.
    bool ChooseBrowsedFile(const QString& path);

    const QString& ProjectName() const { return m_name; }
    const QString& ProjectPath() const { return m_path; }
    bool Existing() const { return m_existing; }
    bool OldMultiFileProject() const { return m_oldMultiFile; }
    // The PLCs of the committed existing project; none for a new one.
    const std::optional<ExistingProjectPlcs>& ExistingPlcs() const { return m_existingPlcs; }

    // The device type choice (when offered): false after the message when the
    // chosen PLC does not run on it, and the previous type stays.
    bool SelectDeviceType(std::uint8_t type, const PlcChoice& plcs);
    std::uint8_t SelectedDeviceType() const { return m_selectedDeviceType; }

    void SetBackupRunner(BackupRunner runner) { m_backup = std::move(runner); }

    // "View/Edit PLC Com Setup...": the driver's set-up window for plc of the
    // PLCs chosen, on the chosen project's settings (or on what was set here
    // before). The result is kept for the project's opening; false when there
    // is nothing to set up, the driver is missing (M15) or the window was cancelled.
    bool EditComSetup(int plc, const PlcChoice& plcs);
    const std::optional<PendingComSetup>& ComSetup(int plc) const { return m_comSetup[plc == 2 ? 1 : 0]; }

    // "Click to Start Designing": every check and question in order; false
    // keeps the dialog open.
    bool StartDesigning(const QString& typedName, const PlcChoice& plcs);

    // The choice for the project's opening, and what to do after it.
    const StartDialogResult& Result() const { return m_result; }
    const StartDialogFollowUp& FollowUp() const { return m_followUp; }

private:
    void ResetFields();
    void FillNameList();
    bool AskConversions();
    std::optional<ExistingProjectPlcs> ReadExistingPlcs(const QString& path, bool oldMultiFile) const;
    bool DriversInstalled(const PlcChoice& plcs);
    void CommitResult(const PlcChoice& plcs);
    // The attribute file of plc as the chosen project holds it; empty when it has none.
    QByteArray ExistingAttributeFile(int plc) const;

    CCorvelMarqueeApp& m_app;
    std::optional<EditMode> m_action;
    QString m_folder;
    QString m_name;
    QString m_path;
    bool m_existing = false;
    bool m_oldMultiFile = false;
    bool m_onlineRead = false;
    QStringList m_names;
    std::optional<ExistingProjectPlcs> m_existingPlcs;
    std::uint8_t m_selectedDeviceType = 0;
    BackupRunner m_backup;
    StartDialogResult m_result;
    StartDialogFollowUp m_followUp;
    std::array<std::optional<PendingComSetup>, 2> m_comSetup;
};
