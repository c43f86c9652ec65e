/*
 * Keeps one slot for each of PLC 1 and PLC 2. A slot holds the identifier, the map-byte count, the
 * catalog record, the loaded library and two cached export pointers. Selecting loads the record's
 * library; when no driver is installed, the slot keeps only the identifier and map bytes. Every
 * driver call goes through Export, which quietly gives null when the slot has no record, so
 * callers fall back to a default. Configuration-library drivers also need m_qzEther loaded for its
 * context, and SetProjectPath must come first for any attribute-file path to exist.
 */
#include "tags/plcdrivermanager.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cstring>

#include "base/messageids.h"
#include "base/showmessage.h"
#include "platform/plcdriverfile.h"
#include "project/projectfilename.h"
#include "tags/fixedplcdriverhost.h"
#include "drivers/api/plcdriverapi.h"
#include "tags/plcdrivercatalog.h"
#include "tags/tagdatabase.h"
#include "tags/taglist.h"

namespace {

// Passed to the driver's ReBuildAddress, and an output equal to this text is treated as failure.
const char kRebuildErrorText[] = "error";

// Map data as a driver reads it: always a whole buffer, so a short or long
// array can never make it read past the end.
struct MapBuffer {
    explicit MapBuffer(const QByteArray& mapData)
    {
        // Copies at most the buffer size, and the rest stays zero from the initializer. For
        // example, a 2-byte array gives those two bytes followed by zeros.
        std::memcpy(bytes, mapData.constData(), std::min<std::size_t>(std::size_t(mapData.size()), sizeof bytes));
    }
    unsigned char bytes[VX_PLC_MAP_DATA_MAX]{};
};

// A NUL-terminated copy of a text in a buffer the driver may write into.
struct AddressBuffer {
    // None when the text does not fit.
    static std::optional<AddressBuffer> From(const QString& text)
    {
        const QByteArray utf8 = text.toUtf8();
        // The >= keeps room for the terminating NUL. An embedded NUL would cut the text the driver
        // sees, so such text is refused as well.
        if (utf8.size() >= VX_PLC_ADDRESS_MAX || utf8.contains('\0'))
            return std::nullopt;
        AddressBuffer buffer;
        std::memcpy(buffer.text, utf8.constData(), std::size_t(utf8.size()));
        return buffer;
    }
    // strnlen limits the scan to the buffer, so text a driver left unterminated still stops at the
    // buffer's end.
    QString Text() const { return QString::fromUtf8(text, qsizetype(strnlen(text, sizeof text))); }
    char text[VX_PLC_ADDRESS_MAX]{};
};

// Any result other than read-only or write-only counts as read/write. Validate rules out the
// invalid code before calling this.
PlcAddressAccess AccessOf(int result)
{
    switch (result) {
    case VX_PLC_ADDRESS_READONLY:
        return PlcAddressAccess::ReadOnly;
    case VX_PLC_ADDRESS_WRITEONLY:
        return PlcAddressAccess::WriteOnly;
    default:
        return PlcAddressAccess::ReadWrite;
    }
}

// Drivers receive paths as UTF-8 bytes with the platform's separators.
QByteArray Utf8Path(const QString& path)
{
    return QDir::toNativeSeparators(path).toUtf8();
}

}  // namespace

// The catalog is held by reference, so it must outlive the manager. Lookups through it wait for
// its scan.
CPlcDriverManager::CPlcDriverManager(CPlcDriverCatalog& catalog, QString programFolder)
    : m_catalog(catalog), m_programFolder(std::move(programFolder))
{
}

CPlcDriverManager::~CPlcDriverManager()
{
    Reset();
}

CPlcDriverManager::Slot* CPlcDriverManager::SlotOf(int plc)
{
    // Only 1 and 2 name a slot; any other number gives null.
    return plc == 1 || plc == 2 ? &m_slots[std::size_t(plc - 1)] : nullptr;
}

const CPlcDriverManager::Slot* CPlcDriverManager::SlotOf(int plc) const
{
    return plc == 1 || plc == 2 ? &m_slots[std::size_t(plc - 1)] : nullptr;
}

void CPlcDriverManager::SetProjectPath(const QString& mainPath)
{
    m_projectPath = mainPath;
}

QString CPlcDriverManager::AtrPath(int plc) const
{
    // Empty without a project path or for any other PLC number; callers treat empty as no
    // attribute file.
    if (m_projectPath.isEmpty() || (plc != 1 && plc != 2))
        return {};
    return GetProjectFileName(m_projectPath, plc == 1 ? ProjectFileType::PLC1_ATTRIBUTES : ProjectFileType::PLC2_ATTRIBUTES);
}

QString CPlcDriverManager::ConfigurationPath() const
{
    return QDir(m_configFolder).filePath(QStringLiteral("Temp.cfg"));
}

void CPlcDriverManager::Unload(Slot& slot)
{
    if (slot.library.IsLoaded()) {
        // Address controls still on screen run the driver's code: they go
        // before it does, unless the other PLC holds the same library.
        const bool shared = std::any_of(m_slots.begin(), m_slots.end(), [&slot](const Slot& other) {
            // Both slots hold one handle when the two PLCs use the same library. dlopen returns
            // the same handle and counts each open.
            return &other != &slot && other.library.Handle() == slot.library.Handle();
        });
        if (!shared)
            if (const auto exit = slot.library.Resolve<PFN_PLCAddressUI_Exit>("PLCAddressUI_Exit"))
                exit();
        // The resource library is a Windows-language matter; only language 1 unloads it.
        if (slot.resourceLoaded && m_language == 1) {
            const auto unload = slot.library.Resolve<PFN_UnloadResourceDll>("UnloadResourceDll");
            if (unload && !unload())
                ShowMessage(IDS_RESOURCE_DLL_UNLOADING_FAILED, MessageBoxType::IconError, slot.record->name);
        }
        // This still runs for a shared handle, which only drops one open count. A refusal is
        // reported, and the slot is cleared anyway.
        if (!slot.library.Unload())
            ShowMessage(IDS_ERR_M11_UNABLE_TO_UNLOAD, MessageBoxType::IconError,
                        QFileInfo(slot.record->libraryPath).fileName());
    }
    // Resets every slot field to its default, so a deselected PLC reads as {0, 0} with no record.
    slot = Slot{};
}

bool CPlcDriverManager::SelectPlc(int plc, const PLC_DLL_LIST& driver)
{
    Slot* slot = SlotOf(plc);
    if (slot == nullptr)
        return false;
    // The new library loads before the old one goes, so a failure changes nothing.
    CPlcDriverLibrary library = CPlcDriverLibrary::Load(driver.libraryPath);
    // A library without Plc_Name is not accepted as a driver.
    if (!library.IsLoaded() || library.Resolve<PFN_Plc_Name>("Plc_Name") == nullptr) {
        ShowMessage(IDS_ERR_M12_UNABLE_TO_LOAD, MessageBoxType::IconError, QFileInfo(driver.libraryPath).fileName());
        return false;
    }
    // The old driver goes only now. Identifier and map bytes come from the catalog record.
    Unload(*slot);
    slot->identifier = driver.Identifier();
    slot->mapBytes = driver.MapBytesPerTag();
    slot->record = driver;
    slot->library = std::move(library);
    // Cached as untyped pointers because their signature depends on the driver kind. They are cast
    // when called.
    slot->compareMapStrings = slot->library.Resolve<void*>("CompareMapStrings");
    slot->reBuildAddress = slot->library.Resolve<void*>("ReBuildAddress");
    if (const auto load = slot->library.Resolve<PFN_LoadResourceDll>("LoadResourceDll")) {
        // A zero return is reported, yet the driver stays selected.
        slot->resourceLoaded = load(m_language) != 0;
        if (!slot->resourceLoaded)
            ShowMessage(IDS_RESOURCE_DLL_LOADING_FAILED, MessageBoxType::IconError, driver.name);
    }
    return true;
}

bool CPlcDriverManager::SelectPlc(int plc, PlcIdentifier identifier, int mapBytesWhenMissing)
{
    Slot* slot = SlotOf(plc);
    if (slot == nullptr)
        return false;
    // {0, 0} means no PLC, so the slot is cleared, and that counts as success.
    if (identifier == PlcIdentifier{0, 0}) {
        DeselectPlc(plc);
        return true;
    }
    // The same driver is already loaded, so nothing needs doing.
    if (slot->record && slot->identifier == identifier && slot->library.IsLoaded())
        return true;
    // When loading fails or no driver is installed, the slot keeps only the identifier and map
    // bytes, so tags of that PLC keep their map size.
    if (const PLC_DLL_LIST* driver = m_catalog.Find(identifier); driver && SelectPlc(plc, *driver))
        return true;
    Unload(*slot);
    slot->identifier = identifier;
    // Clamped so a header value never asks for more than a map buffer holds. For example, -3
    // becomes 0.
    slot->mapBytes = std::clamp(mapBytesWhenMissing, 0, VX_PLC_MAP_DATA_MAX);
    return false;
}

PlcSelection CPlcDriverManager::Selection(int plc) const
{
    const Slot* slot = SlotOf(plc);
    if (slot == nullptr)
        return {};
    // A snapshot that RestoreSelection can put back later.
    return PlcSelection{slot->identifier, slot->mapBytes, slot->record};
}

bool CPlcDriverManager::RestoreSelection(int plc, const PlcSelection& selection)
{
    // With a record the driver is loaded again, which can fail. Without one, only the identifier
    // and map bytes come back.
    if (selection.record)
        return SelectPlc(plc, *selection.record);
    Slot* slot = SlotOf(plc);
    if (slot == nullptr)
        return false;
    Unload(*slot);
    slot->identifier = selection.identifier;
    slot->mapBytes = selection.mapBytes;
    return true;
}

void CPlcDriverManager::SelectFromTagFileHeader(const QByteArray& tagFile)
{
    // The tag file header names the PLCs. A header with no second PLC clears slot 2, so a driver
    // from before does not stay.
    const CFixedPlcDriverHost named = CFixedPlcDriverHost::FromTagFileHeader(tagFile);
    SelectPlc(1, named.Identifier(1), named.MapBytesPerTag(1));
    if (named.HasSecondPlc())
        SelectPlc(2, named.Identifier(2), named.MapBytesPerTag(2));
    else
        DeselectPlc(2);
}

void CPlcDriverManager::DeselectPlc(int plc)
{
    if (Slot* slot = SlotOf(plc))
        Unload(*slot);
}

void CPlcDriverManager::Reset()
{
    // Both drivers go before the configuration library, and the configuration flag is cleared so
    // NeedsConfiguration asks again.
    for (Slot& slot : m_slots)
        Unload(slot);
    m_qzEther.Unload();
    m_configurationInitialized = false;
}

bool CPlcDriverManager::IsDriverLoaded(int plc) const
{
    const Slot* slot = SlotOf(plc);
    return slot && slot->record && slot->library.IsLoaded();
}

const PLC_DLL_LIST* CPlcDriverManager::Driver(int plc) const
{
    const Slot* slot = SlotOf(plc);
    return slot && slot->record ? &*slot->record : nullptr;
}

QString CPlcDriverManager::PlcName(int plc) const
{
    if (const PLC_DLL_LIST* driver = Driver(plc))
        return driver->name;
    // With no record the name is built from the numbers. For example, identifier {3, 7} gives "PLC
    // 3/7".
    const PlcIdentifier id = Identifier(plc);
    return QStringLiteral("PLC %1/%2").arg(id[0]).arg(id[1]);
}

PlcDriverKind CPlcDriverManager::Kind(int plc) const
{
    const PlcIdentifier id = Identifier(plc);
    return PlcDriverKindOf(id[0], id[1]);
}

std::vector<int> CPlcDriverManager::MissingDrivers(bool report)
{
    std::vector<int> missing;
    for (int plc : {1, 2}) {
        const Slot& slot = *SlotOf(plc);
        // A PLC is missing when it has an identifier, no record, and no catalog entry. A driver
        // that is installed but failed to load is not listed.
        if (slot.identifier != PlcIdentifier{0, 0} && !slot.record && m_catalog.Find(slot.identifier) == nullptr)
            missing.push_back(plc);
    }
    if (report && !missing.empty())
        ShowMessage(IDS_ERR_M15_PLC_DLL_NOT_FOUND, MessageBoxType::IconError);
    return missing;
}

const CPlcDriverLibrary* CPlcDriverManager::LoadedLibrary(int plc) const
{
    const Slot* slot = SlotOf(plc);
    // No record returns null quietly. A record without a loaded library is reported as an invalid
    // handle.
    if (slot == nullptr || !slot->record)
        return nullptr;
    if (!slot->library.IsLoaded()) {
        ShowMessage(IDS_ERR_P04_INVALID_PLC_DLL_HANDLE, MessageBoxType::IconError);
        return nullptr;
    }
    return &slot->library;
}

template <typename F>
F CPlcDriverManager::Export(int plc, const char* name) const
{
    // Exports are resolved by name on each call. Only ReBuildAddress and CompareMapStrings are
    // cached in the slot.
    const Slot* slot = SlotOf(plc);
    // A PLC without a driver (none selected, or not installed) has no exports; quietly.
    if (slot == nullptr || !slot->record)
        return nullptr;
    const CPlcDriverLibrary* library = LoadedLibrary(plc);
    return library ? library->Resolve<F>(name) : nullptr;
}

bool CPlcDriverManager::PrepareAttributeFiles()
{
    bool prepared = true;
    for (int plc : {1, 2}) {
        const QString path = AtrPath(plc);
        // First pass: for each loaded driver with a project path, the attribute file is rebuilt
        // with defaults when it is missing or the driver reports a mismatch. A driver without the
        // check export always gets defaults.
        if (path.isEmpty() || !IsDriverLoaded(plc))
            continue;
        const QByteArray nativePath = Utf8Path(path);
        const auto matches = Export<PFN_IsAtrFileMatchingWithPLCDll>(plc, "IsAtrFileMatchingWithPLCDll");
        const bool matching = QFileInfo::exists(path) && matches && matches(nativePath.constData()) != 0;
        if (!matching)
            prepared = CreateAtrFileWithDefaultAttributes(plc) && prepared;
    }
    // Second pass: every PLC that exports the initializer loads its global values from its
    // attribute file, including files just rebuilt.
    for (int plc : {1, 2}) {
        const QString path = AtrPath(plc);
        const auto initialize = Export<PFN_InitializeGlobalAttributeValues>(plc, "InitializeGlobalAttributeValues");
        if (!path.isEmpty() && initialize)
            initialize(Utf8Path(path).constData());
    }
    return prepared;
}

bool CPlcDriverManager::NeedsConfiguration() const
{
    for (int plc : {1, 2}) {
        // One flag covers both PLCs, so a single configuration-library driver that was initialized
        // satisfies both.
        if (IsDriverLoaded(plc) && Kind(plc) == PlcDriverKind::ConfigurationLibrary && !m_configurationInitialized)
            return true;
    }
    return false;
}

bool CPlcDriverManager::IsConfigurationInitialized() const
{
    // The manager's flag and the configuration library's own state must both be set.
    return m_configurationInitialized && m_qzEther.IsInitialized();
}

bool CPlcDriverManager::EnsureConfigurationLibrary()
{
    // Loaded on first need from the program folder. A failure is shown on every retry.
    if (m_qzEther.IsLoaded())
        return true;
    if (m_qzEther.Load(m_programFolder))
        return true;
    ShowMessage(IDS_ERR_M17_CONFIG_DATA_INIT_FAILED, MessageBoxType::IconInformation);
    return false;
}

bool CPlcDriverManager::InitializeConfiguration()
{
    for (int plc : {1, 2}) {
        // Other kinds are skipped. The loop stops at the first configuration-library PLC that
        // lacks the export or fails, and returning true with none to do leaves the flag unchanged.
        if (!IsDriverLoaded(plc) || Kind(plc) != PlcDriverKind::ConfigurationLibrary)
            continue;
        const auto initialize = Export<PFN_InitializeQZEtherWithConfData>(plc, "InitializeQZEtherWithConfData");
        if (initialize == nullptr || !EnsureConfigurationLibrary())
            return false;
        if (!initialize(Utf8Path(ConfigurationPath()).constData(), m_qzEther.Context()))
            return false;
        m_configurationInitialized = true;
    }
    return true;
}

std::optional<ValidatedAddress> CPlcDriverManager::Validate(int plc, const QString& address, bool showMessages)
{
    // PLC 2 is refused when there is no second PLC.
    if (plc != 1 && (plc != 2 || !HasSecondPlc()))
        return std::nullopt;
    // showMessages only chooses which of the two exports is called.
    const char* name = showMessages ? "ValidatePlc" : "ValidatePlcWithOutMsg";
    std::optional<AddressBuffer> text = AddressBuffer::From(address.trimmed());
    const CPlcDriverLibrary* library = LoadedLibrary(plc);
    // Text that does not fit, text that is empty after trimming, and a missing driver all give
    // none.
    if (!text || library == nullptr || text->text[0] == '\0')
        return std::nullopt;
    unsigned char map[VX_PLC_MAP_DATA_MAX]{};
    void* instance = library->Handle();
    int result = VX_PLC_ADDRESS_INVALID;
    // Every kind passes the same first six arguments. The last one differs: the configuration
    // context, the attribute-file path, or nothing. A missing export leaves the result invalid.
    switch (Kind(plc)) {
    case PlcDriverKind::ConfigurationLibrary:
        if (!EnsureConfigurationLibrary())
            return std::nullopt;
        if (const auto validate = library->Resolve<PFN_ValidatePlc_Context>(name))
            result = validate(map, text->text, 0, instance, 0, 0, m_qzEther.Context());
        break;
    case PlcDriverKind::ConfigurationString:
    case PlcDriverKind::Ethernet:
        if (const auto validate = library->Resolve<PFN_ValidatePlc_AtrPath>(name))
            result = validate(map, text->text, 0, instance, 0, 0, Utf8Path(AtrPath(plc)).constData());
        break;
    case PlcDriverKind::Plain:
        if (const auto validate = library->Resolve<PFN_ValidatePlc_Plain>(name))
            result = validate(map, text->text, 0, instance, 0, 0);
        break;
    }
    if (result == VX_PLC_ADDRESS_INVALID)
        return std::nullopt;
    // The driver may have rewritten the text; it is still its buffer, so end it.
    text->text[VX_PLC_ADDRESS_MAX - 1] = '\0';
    ValidatedAddress validated;
    // Only the PLC's map bytes are kept from the zeroed buffer.
    validated.mapData = QByteArray(reinterpret_cast<const char*>(map), MapBytesPerTag(plc));
    validated.address = text->Text();
    validated.access = AccessOf(result);
    return validated;
}

std::optional<PlacedAddress> CPlcDriverManager::PlaceTagAddress(const QString& address, bool needsReadWrite)
{
    std::optional<ValidatedAddress> first = Validate(1, address);
    std::optional<ValidatedAddress> second = HasSecondPlc() ? Validate(2, address) : std::nullopt;
    PlacedAddress placed;
    if (first && second) {
        // When both PLCs accept the address the user picks one, and Yes means PLC 1.
        const bool firstChosen = ShowMessage(IDS_ERR_T17_ADDRESS_VALID_FOR_BOTH_PLCS,
                                             MessageBoxType::YesNo | MessageBoxType::IconQuestion) ==
                                 MessageBoxButton::Yes;
        placed.plc = firstChosen ? 1 : 2;
        placed.validated = firstChosen ? *first : *second;
    } else if (first || second) {
        placed.plc = first ? 1 : 2;
        placed.validated = first ? *first : *second;
    } else {
        ShowMessage(IDS_ERR_T18_ADDRESS_NOT_VALID_FOR_EITHER_PLC, MessageBoxType::IconError);
        return std::nullopt;
    }
    // Write-only addresses pass; only read-only is refused when read/write is needed.
    if (needsReadWrite && placed.validated.access == PlcAddressAccess::ReadOnly) {
        ShowMessage(IDS_ERR_T05_READ_WRITE_ADDRESS_REQUIRED, MessageBoxType::IconError, address);
        return std::nullopt;
    }
    return placed;
}

std::optional<PlacedAddress> CPlcDriverManager::PlaceTagAddress(const CTagList& tag, bool needsReadWrite)
{
    std::optional<PlacedAddress> placed = PlaceTagAddress(tag.address, needsReadWrite);
    // A valid address is still refused when the chosen driver does not take the tag's data type.
    if (placed && !CheckTagDataType(placed->plc, tag, placed->validated))
        return std::nullopt;
    return placed;
}

bool CPlcDriverManager::CheckTagDataType(int plc, const CTagList& tag, const ValidatedAddress& address)
{
    if (IsDataTypeAllowed(plc, tag.dataType, address.mapData, tag.ValueWidth()))
        return true;
    ShowMessage(IDS_ERR_P05_DATA_TYPE_REFUSED, MessageBoxType::IconError, PlcName(plc), CTagDatabase::DataTypeName(tag),
                address.address, tag.name);
    return false;
}

int CPlcDriverManager::GetNoOfPlcsMapped(int plc)
{
    const auto count = Export<PFN_GetNoOfPlcsMapped>(plc, "GetNoOfPlcsMapped");
    // Without the export, the PLC counts as one mapped PLC.
    return count ? count(Utf8Path(AtrPath(plc)).constData()) : 1;
}

std::vector<std::int32_t> CPlcDriverManager::GetPLCIdArray(int plc)
{
    // The driver fills up to 256 ids and returns how many it wrote. For example, 5 keeps the first
    // five, while a negative count or a missing export gives an empty list.
    std::vector<std::int32_t> ids(256, 0);
    const auto fill = Export<PFN_GetPLCIdArray>(plc, "GetPLCIdArray");
    const int filled = fill ? fill(Utf8Path(AtrPath(plc)).constData(), ids.data(), int(ids.size())) : 0;
    ids.resize(std::size_t(std::clamp(filled, 0, int(ids.size()))));
    return ids;
}

std::vector<std::int32_t> CPlcDriverManager::GetControlLogixPLCIDs(int plc)
{
    std::vector<std::int32_t> ids(256, 0);
    const auto fill = Export<PFN_GetControlLogixPLCIDs>(plc, "GetControlLogixPLCIDs");
    const int filled = fill ? fill(Utf8Path(AtrPath(plc)).constData(), ids.data(), int(ids.size())) : 0;
    ids.resize(std::size_t(std::clamp(filled, 0, int(ids.size()))));
    return ids;
}

bool CPlcDriverManager::SetJrPanel(int plc, bool ondrelMarquee)
{
    const auto set = Export<PFN_SetJrPanel>(plc, "SetJrPanel");
    // A missing export counts as failure.
    return set && set(ondrelMarquee ? 1 : 0) != 0;
}

void CPlcDriverManager::ResetReBuildIndexes(int plc)
{
    if (const auto reset = Export<PFN_ResetReBuildIndexes>(plc, "ResetReBuildIndexes"))
        reset();
}

QString CPlcDriverManager::HelpText(int plc) const
{
    // The driver's text wins over the catalog's help text and is capped at four help fields of
    // bytes. Empty or missing text falls back to the catalog.
    if (const auto text = Export<PFN_GetAttrString>(plc, "GetAttrString")) {
        const char* help = text();
        if (help != nullptr && help[0] != '\0')
            return QString::fromUtf8(help, qsizetype(strnlen(help, VX_PLC_HELP_MAX * 4)));
    }
    const PLC_DLL_LIST* driver = Driver(plc);
    return driver ? driver->helpText : QString();
}

QString CPlcDriverManager::AddressHelp(int plc) const
{
    if (const auto page = Export<PFN_GetAddressHelp>(plc, "GetAddressHelp")) {
        const char* text = page();
        // A page is longer than the details' help field, but still bounded.
        if (text != nullptr && text[0] != '\0')
            return QString::fromUtf8(text, qsizetype(strnlen(text, VX_PLC_HELP_MAX * 64)));
    }
    return {};
}

QString CPlcDriverManager::DriverFilePath(int plc, const QString& folder) const
{
    const PLC_DLL_LIST* driver = Driver(plc);
    // Without a record or a file name there is nothing to search for.
    if (driver == nullptr || driver->fileName.isEmpty())
        return {};
    return PlcDriverFile::FindNewest(folder, driver->fileName, driver->family, driver->model);
}

bool CPlcDriverManager::IsDriverCompatible(int plc, PlcIdentifier from) const
{
    const auto compatible = Export<PFN_IsDriverCompatible>(plc, "IsDriverCompatible");
    // Without the export, only an identical identifier counts as compatible.
    return compatible ? compatible(from[0], from[1]) != 0 : Identifier(plc) == from;
}

bool CPlcDriverManager::LaunchConfiguration(int plc)
{
    const auto launch = Export<PFN_LaunchObject>(plc, "LaunchObject");
    if (launch == nullptr)
        return false;
    const bool configurationLibrary = Kind(plc) == PlcDriverKind::ConfigurationLibrary;
    if (configurationLibrary && !EnsureConfigurationLibrary())
        return false;
    // PLC 2 always gets 1; on PLC 1 a configuration-library driver gets 2 and the others get 3.
    // For example, a configuration-library driver on PLC 2 gets 1.
    const int kind = plc == 2 ? 1 : configurationLibrary ? 2 : 3;
    // The other drivers keep their settings in the PLC's own attribute file.
    const QString path = configurationLibrary ? ConfigurationPath() : AtrPath(plc);
    if (path.isEmpty())
        return false;
    if (!launch(m_qzEther.Context(), kind, Utf8Path(path).constData()))
        return false;
    // The driver loads the settings just made, and a configuration-library
    // driver writes its edited table into the attribute file.
    if (configurationLibrary) {
        m_configurationInitialized = true;
        CreateAtrFileWithDefaultAttributes(plc);
    }
    if (const auto initialize = Export<PFN_InitializeGlobalAttributeValues>(plc, "InitializeGlobalAttributeValues"))
        initialize(Utf8Path(AtrPath(plc)).constData());
    return true;
}

bool CPlcDriverManager::CommitToPanel(int plc)
{
    const auto commit = Export<PFN_CommitToPanel>(plc, "CommitToPanel");
    // A missing export counts as failure.
    return commit && commit(Utf8Path(ConfigurationPath()).constData()) != 0;
}

void* CPlcDriverManager::AddressUiInit(int plc, void* parent)
{
    const auto init = Export<PFN_PLCAddressUI_Init>(plc, "PLCAddressUI_Init");
    return init ? init(parent) : nullptr;
}

void CPlcDriverManager::AddressUiSet(int plc, const QString& address)
{
    // Text that does not fit is not sent.
    const std::optional<AddressBuffer> text = AddressBuffer::From(address);
    if (const auto set = Export<PFN_PLCAddressUI_Set>(plc, "PLCAddressUI_Set"); set && text)
        set(text->text);
}

QString CPlcDriverManager::AddressUiGet(int plc)
{
    // The buffer starts zeroed, so with no export the result is empty.
    AddressBuffer buffer;
    if (const auto get = Export<PFN_PLCAddressUI_Get>(plc, "PLCAddressUI_Get"))
        get(buffer.text, int(sizeof buffer.text));
    buffer.text[VX_PLC_ADDRESS_MAX - 1] = '\0';
    return buffer.Text();
}

void CPlcDriverManager::AddressUiEnable(int plc, bool enable)
{
    if (const auto call = Export<PFN_PLCAddressUI_Enable>(plc, "PLCAddressUI_Enable"))
        call(enable ? 1 : 0);
}

void CPlcDriverManager::AddressUiDataType(int plc, TAG_DATA_TYPE dataType)
{
    if (const auto call = Export<PFN_PLCAddressUI_DataType>(plc, "PLCAddressUI_DataType"))
        call(int(dataType));
}

void CPlcDriverManager::AddressUiSetFocus(int plc)
{
    if (const auto call = Export<PFN_PLCAddressUI_SetFocus>(plc, "PLCAddressUI_SetFocus"))
        call();
}

void CPlcDriverManager::AddressUiExit(int plc)
{
    if (const auto call = Export<PFN_PLCAddressUI_Exit>(plc, "PLCAddressUI_Exit"))
        call();
}

PlcIdentifier CPlcDriverManager::Identifier(int plc) const
{
    const Slot* slot = SlotOf(plc);
    return slot ? slot->identifier : PlcIdentifier{0, 0};
}

bool CPlcDriverManager::HasSecondPlc() const
{
    // A second PLC exists when slot 2 has an identifier or map bytes, so a second PLC whose driver
    // is not installed still counts.
    return m_slots[1].identifier != PlcIdentifier{0, 0} || m_slots[1].mapBytes != 0;
}

int CPlcDriverManager::MapBytesPerTag(int plc) const
{
    const Slot* slot = SlotOf(plc);
    return slot ? slot->mapBytes : 0;
}

std::uint8_t CPlcDriverManager::DiscreteSize(int plc) const
{
    const PLC_DLL_LIST* driver = Driver(plc);
    // Gives 1 when no driver record is loaded.
    return driver ? driver->DiscreteSize() : 1;
}

void CPlcDriverManager::ResetConfigAttributes(int plc)
{
    if (const auto reset = Export<PFN_ResetConfigAttributes>(plc, "ResetConfigAttributes"))
        reset();
}

bool CPlcDriverManager::FormConfigAttributes(int plc, const QString& address, TAG_DATA_TYPE dataType,
                                             const QByteArray& mapData, int valueWidth)
{
    const auto form = Export<PFN_FormConfigAttributes>(plc, "FormConfigAttributes");
    // No export means nothing to record, which counts as success. An address that does not fit
    // fails.
    if (form == nullptr)
        return true;
    const std::optional<AddressBuffer> text = AddressBuffer::From(address);
    const MapBuffer map(mapData);
    return text && form(text->text, int(dataType), Utf8Path(AtrPath(plc)).constData(), map.bytes, valueWidth) != 0;
}

bool CPlcDriverManager::IsDataTypeAllowed(int plc, TAG_DATA_TYPE dataType, const QByteArray& mapData, int valueWidth)
{
    const auto allowed = Export<PFN_IsDataTypeAllowed>(plc, "IsDataTypeAllowed");
    const MapBuffer map(mapData);
    // A missing export accepts every type.
    return allowed == nullptr || allowed(map.bytes, int(dataType), valueWidth) != 0;
}

bool CPlcDriverManager::CreateAtrFileWithDefaultAttributes(int plc)
{
    const QString path = AtrPath(plc);
    const auto create = Export<PFN_CreateAtrFileWithDefaultAttributes>(plc, "CreateAtrFileWithDefaultAttributes");
    // No project path or no export counts as success.
    return path.isEmpty() || create == nullptr || create(Utf8Path(path).constData()) != 0;
}

std::optional<QString> CPlcDriverManager::ReBuildAddress(int plc, const QByteArray& mapData)
{
    // The map data must be exactly the PLC's map-byte count and not empty. For example, 4 bytes
    // for a PLC of 6 gives none.
    if (mapData.size() != MapBytesPerTag(plc) || mapData.isEmpty())
        return std::nullopt;
    const MapBuffer map(mapData);
    AddressBuffer out;
    int rebuilt = 0;
    // The cached pointer is used only when LoadedLibrary accepts the slot, which also reports a
    // record without a loaded library.
    void* const function = LoadedLibrary(plc) ? SlotOf(plc)->reBuildAddress : nullptr;
    if (function == nullptr)
        return std::nullopt;
    if (Kind(plc) == PlcDriverKind::ConfigurationLibrary) {
        if (!EnsureConfigurationLibrary())
            return std::nullopt;
        rebuilt = reinterpret_cast<PFN_ReBuildAddress_Context>(function)(out.text, map.bytes, int(mapData.size()),
                                                                         kRebuildErrorText, m_qzEther.Context());
    } else {
        rebuilt = reinterpret_cast<PFN_ReBuildAddress_Plain>(function)(out.text, map.bytes, int(mapData.size()),
                                                                       kRebuildErrorText);
    }
    out.text[VX_PLC_ADDRESS_MAX - 1] = '\0';
    const QString address = out.Text();
    // A zero return, empty text or the error marker all mean no address.
    if (rebuilt == 0 || address.isEmpty() || address == QLatin1String(kRebuildErrorText))
        return std::nullopt;
    return address;
}

std::optional<int> CPlcDriverManager::CompareMapStrings(int plc, const CTagList& a, const CTagList& b)
{
    const Slot* slot = SlotOf(plc);
    // The cached pointer counts only while a record and a loaded library are present.
    void* const function = slot && slot->record && slot->library.IsLoaded() ? slot->compareMapStrings : nullptr;
    if (function == nullptr)
        return std::nullopt;
    int order = 0;
    switch (Kind(plc)) {
    case PlcDriverKind::ConfigurationLibrary: {
        const auto compare = reinterpret_cast<PFN_CompareMapStrings_Context>(function);
        // Unlike Validate, this never loads the configuration library; without it there is no
        // order.
        if (!m_qzEther.IsLoaded())
            return std::nullopt;
        const MapBuffer mapA(a.mapData), mapB(b.mapData);
        order = compare(mapA.bytes, mapB.bytes, m_qzEther.Context());
        break;
    }
    case PlcDriverKind::ConfigurationString: {
        const auto compare = reinterpret_cast<PFN_CompareMapStrings_AtrPath>(function);
        // Configuration-string drivers compare address texts and data types, while the other kinds
        // compare map bytes.
        const std::optional<AddressBuffer> textA = AddressBuffer::From(a.address);
        const std::optional<AddressBuffer> textB = AddressBuffer::From(b.address);
        if (!textA || !textB)
            return std::nullopt;
        order = compare(textA->text, textB->text, int(a.dataType), int(b.dataType), Utf8Path(AtrPath(plc)).constData());
        break;
    }
    case PlcDriverKind::Ethernet:
    case PlcDriverKind::Plain: {
        const auto compare = reinterpret_cast<PFN_CompareMapStrings_Plain>(function);
        const MapBuffer mapA(a.mapData), mapB(b.mapData);
        order = compare(mapA.bytes, mapB.bytes);
        break;
    }
    }
    // Any driver result becomes -1, 0 or 1. For example, 42 gives 1 and -7 gives -1.
    return (order > 0) - (order < 0);
}

bool CPlcDriverManager::MatchesInstalledDrivers(PlcIdentifier plc1, PlcIdentifier plc2)
{
    // {0, 0} counts as installed, since that PLC needs no driver.
    const auto installed = [this](PlcIdentifier id) { return id == PlcIdentifier{0, 0} || m_catalog.Find(id); };
    return installed(plc1) && installed(plc2);
}
