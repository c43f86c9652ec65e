#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "tags/plcdlllist.h"
#include "tags/plcdriverhost.h"
#include "tags/plcdriverlibrary.h"
#include "tags/qzetherlibrary.h"

class CPlcDriverCatalog;

// How the PLC lets an address be used.
enum class PlcAddressAccess { ReadWrite, ReadOnly, WriteOnly };

// A valid address as the driver took it.
struct ValidatedAddress {
    QByteArray mapData;
    QString address;  // as the driver wrote it back (its canonical form)
    PlcAddressAccess access = PlcAddressAccess::ReadWrite;
};

// Where an address typed for a tag belongs.
struct PlacedAddress {
    int plc = 1;
    ValidatedAddress validated;
};

// What a PLC slot holds, taken before a change of driver so that it can be
// put back when the change is undone.
struct PlcSelection {
    PlcIdentifier identifier{0, 0};
    int mapBytes = 0;
    std::optional<PLC_DLL_LIST> record;

    bool operator==(const PlcSelection&) const = default;
};

// The project's PLC drivers: at most two loaded libraries (PLC 1 and PLC 2)
// with their records and attribute files. A project whose driver is not
// installed keeps the PLC's identifiers and map data size, so its tags are
// carried through unchanged.
class CPlcDriverManager final : public CPlcDriverHost {
public:
    // programFolder holds the configuration library ("QZEther.so").
    CPlcDriverManager(CPlcDriverCatalog& catalog, QString programFolder);
    ~CPlcDriverManager() override;
    CPlcDriverManager(const CPlcDriverManager&) = delete;
    CPlcDriverManager& operator=(const CPlcDriverManager&) = delete;

    CPlcDriverCatalog& Catalog() { return m_catalog; }

    // Where "Temp.cfg" is kept.
    void SetConfigurationFolder(const QString& folder) { m_configFolder = folder; }
    // The project main file the attribute files sit beside.
    void SetProjectPath(const QString& mainPath);
    // ".atr" for PLC 1, ".ats" for PLC 2; empty without a project.
    QString AtrPath(int plc) const;
    // "Temp.cfg", the configuration the configuration-library drivers keep.
    QString ConfigurationPath() const;

    // Loads driver for plc (1 or 2), replacing what was there; M12 on failure,
    // and the driver that was there stays.
    bool SelectPlc(int plc, const PLC_DLL_LIST& driver);
    PlcSelection Selection(int plc) const;
    // Puts back a selection taken earlier; false when its driver does not load.
    bool RestoreSelection(int plc, const PlcSelection& selection);
    // The installed driver with the identifiers, else only the identifiers
    // and map size (false then). {0, 0} deselects.
    bool SelectPlc(int plc, PlcIdentifier identifier, int mapBytesWhenMissing = 0);
    // Takes the PLCs a tag file's header names.
    void SelectFromTagFileHeader(const QByteArray& tagFile);
    void DeselectPlc(int plc);
    void Reset();

    bool IsDriverLoaded(int plc) const;
    const PLC_DLL_LIST* Driver(int plc) const;
    // The driver name of the PLC, or its identifiers when the driver is missing.
    QString PlcName(int plc) const;
    PlcDriverKind Kind(int plc) const;
    // The PLCs whose identifiers name no installed driver (M15 when asked to report).
    std::vector<int> MissingDrivers(bool report);

    // Makes sure each loaded PLC has an attribute file of its own driver, then
    // lets the drivers load their attributes (PLC 1, then PLC 2).
    bool PrepareAttributeFiles();
    // Configuration-library drivers: loads QZEther and hands it the
    // configuration file. True when there is none or it worked.
    bool InitializeConfiguration();
    bool NeedsConfiguration() const;
    bool IsConfigurationInitialized() const;
    void* ConfigurationContext() const { return m_qzEther.Context(); }
    // The panel the QZEther card talks to; empty until the configuration is loaded.
    QString ConfigurationPanelAddress() const { return m_qzEther.FirstPanelAddress(); }
    quint16 ConfigurationPanelPort() const { return m_qzEther.FirstPanelPort(); }

    // Validation of an address text for plc; ValidatePlc shows the driver's
    // own messages when showMessages, else ValidatePlcWithOutMsg is used.
    std::optional<ValidatedAddress> Validate(int plc, const QString& address, bool showMessages = false);
    // Places an address for a tag: on the PLC it is valid for, asking T17
    // when both accept it, T18 when neither does, T05 when the object needs a
    // read/write location and gets a read-only one.
    std::optional<PlacedAddress> PlaceTagAddress(const QString& address, bool needsReadWrite);
    // As above for the address of tag, whose data type the PLC must also
    // accept at that address (P05 names the tag when it does not).
    std::optional<PlacedAddress> PlaceTagAddress(const CTagList& tag, bool needsReadWrite);
    // P05 naming the tag when the driver of plc refuses its data type at the
    // address of mapData.
    bool CheckTagDataType(int plc, const CTagList& tag, const ValidatedAddress& address);

    int GetNoOfPlcsMapped(int plc);
    std::vector<std::int32_t> GetPLCIdArray(int plc);
    std::vector<std::int32_t> GetControlLogixPLCIDs(int plc);
    bool SetJrPanel(int plc, bool ondrelMarquee);
    void ResetReBuildIndexes(int plc);
    // The PLC help text (GetAttrString, else the driver's details); empty when none.
    QString HelpText(int plc) const;
    // The driver's address syntax page (GetAddressHelp, Markdown); empty when
    // it has none (its details' help text is the plain-text stand-in).
    QString AddressHelp(int plc) const;
    // The newest marquee-side driver file of plc in folder; empty when none.
    QString DriverFilePath(int plc, const QString& folder) const;
    // Whether the driver of plc keeps tags made for the given identifiers.
    bool IsDriverCompatible(int plc, PlcIdentifier from) const;
    // The driver's configuration dialog (LaunchObject) on "Temp.cfg" for a
    // configuration-library driver, else on the PLC's attribute file; true when
    // the user accepted new settings, which the driver has then loaded (and a
    // configuration-library driver written into the attribute file). False when
    // it has none, or on Cancel. The tags are CPlcComSetup's to check.
    bool LaunchConfiguration(int plc);
    bool CommitToPanel(int plc);

    // The driver's address entry controls inside parent (a widget).
    void* AddressUiInit(int plc, void* parent);
    void AddressUiSet(int plc, const QString& address);
    QString AddressUiGet(int plc);
    void AddressUiEnable(int plc, bool enable);
    void AddressUiDataType(int plc, TAG_DATA_TYPE dataType);
    void AddressUiSetFocus(int plc);
    void AddressUiExit(int plc);

    // CPlcDriverHost
    PlcIdentifier Identifier(int plc) const override;
    bool HasSecondPlc() const override;
    int MapBytesPerTag(int plc) const override;
    std::uint8_t DiscreteSize(int plc) const override;
    void ResetConfigAttributes(int plc) override;
    bool FormConfigAttributes(int plc, const QString& address, TAG_DATA_TYPE dataType, const QByteArray& mapData,
                              int valueWidth) override;
    bool CreateAtrFileWithDefaultAttributes(int plc) override;
    bool IsDataTypeAllowed(int plc, TAG_DATA_TYPE dataType, const QByteArray& mapData, int valueWidth) override;
    std::optional<QString> ReBuildAddress(int plc, const QByteArray& mapData) override;
    std::optional<int> CompareMapStrings(int plc, const CTagList& a, const CTagList& b) override;
    bool MatchesInstalledDrivers(PlcIdentifier plc1, PlcIdentifier plc2) override;

private:
    struct Slot {
        PlcIdentifier identifier{0, 0};
        int mapBytes = 0;
        std::optional<PLC_DLL_LIST> record;
        CPlcDriverLibrary library;
        bool resourceLoaded = false;
        // Looked up once at load: a sort compares and a tag file rebuilds
        // thousands of times. Their type follows the driver's kind.
        void* compareMapStrings = nullptr;
        void* reBuildAddress = nullptr;
    };

    Slot* SlotOf(int plc);
    const Slot* SlotOf(int plc) const;
    // The loaded library of plc; P04 when the slot has a driver but no handle.
    const CPlcDriverLibrary* LoadedLibrary(int plc) const;
    template <typename F>
    F Export(int plc, const char* name) const;
    void Unload(Slot& slot);
    bool EnsureConfigurationLibrary();

    CPlcDriverCatalog& m_catalog;
    QString m_programFolder;
    QString m_configFolder;
    QString m_projectPath;
    std::array<Slot, 2> m_slots;
    CQZEtherLibrary m_qzEther;
    bool m_configurationInitialized = false;
    int m_language = 0;
};
