// The plug-in's C exports: a thin layer over the address language in modbusrtu_core.
#include "common/atrfile.h"
#include "common/drivertext.h"
#include "common/lineaddressui.h"
#include "common/setupdialog.h"
#include "drivers/api/plcdriverapi.h"
#include "modbusrtu/modbusaddresscheck.h"
#include "modbusrtu/modbusaddresshelp.h"
#include "modbusrtu/modbusdrivercalls.h"
#include "modbusrtu/modbusidentity.h"
#include "modbusrtu/modbusmapdata.h"
#include "modbusrtu/modbussettings.h"
#include "modbusrtu/modbussetupdialog.h"

namespace {

// Paths are read no further than this; the editor passes absolute paths.
constexpr int kPathMax = 4096;

// The settings of the project being written, read by InitializeGlobalAttributeValues.
vxmodbus::ModbusSettings& CurrentSettings()
{
    // A function-local static, built on first use and shared by InitializeGlobalAttributeValues
    // and LaunchObject.
    static vxmodbus::ModbusSettings settings;
    return settings;
}

vxmodbus::ModbusPollPlan& PollPlan()
{
    // Filled across calls: ResetConfigAttributes empties it and each FormConfigAttributes call
    // adds one tag, so a pass over the tags starts with the reset.
    static vxmodbus::ModbusPollPlan plan;
    return plan;
}

QString HintForDataType(int dataType)
{
    switch (dataType) {
    case VX_PLC_TYPE_DISCRETE:
        return QStringLiteral("Coil 000001, input 100001 or register bit 400001.3");
    case VX_PLC_TYPE_SIGNED_INT_32:
    case VX_PLC_TYPE_UNSIGNED_INT_32:
    case VX_PLC_TYPE_BCD_INT_32:
    case VX_PLC_TYPE_FLOATING_PT_32:
        // 465535 is the last start that still has a next register, as ItemsFor requires.
        return QStringLiteral("Two registers from 300001 or 400001 (up to 465535)");
    case VX_PLC_TYPE_ASCII_STRING:
        return QStringLiteral("Registers from 300001 or 400001, two characters each");
    default:
        return QStringLiteral("Input register 300001 or holding register 400001");
    }
}

vxdriver::AddressUiStyle AddressStyle()
{
    vxdriver::AddressUiStyle style;
    style.title = QStringLiteral("Modbus RTU Address");
    style.placeholder = QStringLiteral("400001");
    // Digits and '.' only, at most 9 characters: the length of "465536.15", the longest text the
    // parser allows.
    style.allowedPattern = QStringLiteral("[0-9.]*");
    style.maxLength = 9;
    style.hintForDataType = HintForDataType;
    style.check = [](const QString& text, int dataType) { return vxmodbus::CheckAddress(text, dataType); };
    return style;
}

}  // namespace

VX_DRIVER_EXPORT const char* Plc_Name()
{
    return vxmodbus::kIdentity.name;
}

// Fills the details from kIdentity, so the name, codes and map size come from one place.
VX_DRIVER_EXPORT int PlcDetails(PlcDriverDetails* details)
{
    return vxdriver::FillDetails(details, vxmodbus::kIdentity);
}

VX_DRIVER_EXPORT const char* GetAttrString()
{
    return vxmodbus::SettingsHelpText();
}

// The user's line settings outlive every save: an intact file of this driver
// is kept as it is, and only a missing or foreign one gets the defaults.
VX_DRIVER_EXPORT int CreateAtrFileWithDefaultAttributes(const char* atrPath)
{
    if (atrPath == nullptr)
        return 0;
    const QString path = vxdriver::TextOf(atrPath, kPathMax);
    // A file that parses as this driver's settings is kept and not rewritten.
    if (vxmodbus::ReadSettingsFile(path))
        return 1;
    // Returns 0 when the defaults cannot be written.
    return vxmodbus::WriteSettingsFile(path, vxmodbus::ModbusSettings{}) ? 1 : 0;
}

VX_DRIVER_EXPORT int IsAtrFileMatchingWithPLCDll(const char* atrPath)
{
    if (atrPath == nullptr)
        return 0;
    // A file matches when it parses with this driver's settings reader, which kIdentity ties to
    // this driver.
    return vxmodbus::ReadSettingsFile(vxdriver::TextOf(atrPath, kPathMax)) ? 1 : 0;
}

VX_DRIVER_EXPORT int InitializeGlobalAttributeValues(const char* atrPath)
{
    const std::optional<vxmodbus::ModbusSettings> settings =
        atrPath == nullptr ? std::nullopt : vxmodbus::ReadSettingsFile(vxdriver::TextOf(atrPath, kPathMax));
    // An unreadable file still resets the current settings to the defaults; only the return value
    // reports the failure.
    CurrentSettings() = settings.value_or(vxmodbus::ModbusSettings{});
    return settings ? 1 : 0;
}

VX_DRIVER_EXPORT int GetNoOfPlcsMapped(const char*)
{
    // One station per project, the slave address, as GetPLCIdArray reports.
    return 1;
}

VX_DRIVER_EXPORT int GetPLCIdArray(const char* atrPath, int32_t* ids, int capacity)
{
    return vxmodbus::PlcIdsOf(atrPath, ids, capacity);
}

VX_DRIVER_EXPORT int IsDriverCompatible(uint8_t fromFamily, uint8_t fromModel)
{
    return vxmodbus::kIdentity.Is(fromFamily, fromModel) ? 1 : 0;
}

// Shows nothing either: the driver has no dialogs of its own.
VX_DRIVER_EXPORT int ValidatePlc(unsigned char* mapData, char* address, int, void*, int, int)
{
    // Both validation exports behave alike, and their extra parameters are ignored.
    return vxmodbus::ValidateAddressBuffers(mapData, address);
}

VX_DRIVER_EXPORT int ValidatePlcWithOutMsg(unsigned char* mapData, char* address, int, void*, int, int)
{
    return vxmodbus::ValidateAddressBuffers(mapData, address);
}

VX_DRIVER_EXPORT int ReBuildAddress(char* address, const unsigned char* mapData, int mapLength,
                                    const char* errorText)
{
    return vxmodbus::RebuildAddressBuffer(address, mapData, mapLength, errorText);
}

VX_DRIVER_EXPORT int CompareMapStrings(const unsigned char* mapA, const unsigned char* mapB)
{
    return vxmodbus::CompareMapData(mapA, mapB);
}

VX_DRIVER_EXPORT void ResetConfigAttributes()
{
    PollPlan().Clear();
}

VX_DRIVER_EXPORT int FormConfigAttributes(const char*, int dataType, const char*, const unsigned char* mapData,
                                          int valueWidth)
{
    // The two string parameters are unused; only the map data, type and width reach the plan.
    return vxmodbus::AddTagToPlan(PollPlan(), mapData, dataType, valueWidth);
}

VX_DRIVER_EXPORT int IsDataTypeAllowed(const unsigned char* mapData, int dataType, int valueWidth)
{
    return vxmodbus::IsMapDataTypeAllowed(mapData, dataType, valueWidth);
}

// Rebuilding keeps no state between calls.
VX_DRIVER_EXPORT int ResetReBuildIndexes()
{
    // Returns success at once, since there is nothing to reset.
    return 1;
}

VX_DEFINE_LINE_ADDRESS_UI(AddressStyle())

VX_DRIVER_EXPORT const char* GetAddressHelp()
{
    // The page is a static literal, so the pointer stays valid.
    return vxmodbus::AddressHelpPage();
}

// The set-up window edits the attribute file the editor names (configPath for
// a driver of this kind); it is rewritten, whole, only on OK.
VX_DRIVER_EXPORT int LaunchObject(void*, int, const char* configPath)
{
    // Returns 0 when no path is given or windows cannot be shown.
    if (configPath == nullptr || !vxdriver::CanShowWindows())
        return 0;
    const QString path = vxdriver::TextOf(configPath, kPathMax);
    // An unreadable file opens the window on the defaults. The save callback passes
    // WriteSettingsFile's result back to the window.
    const std::optional<vxmodbus::ModbusSettings> edited = vxmodbus::EditSettings(
        vxmodbus::ReadSettingsFile(path).value_or(vxmodbus::ModbusSettings{}),
        [&path](const vxmodbus::ModbusSettings& settings) { return vxmodbus::WriteSettingsFile(path, settings); },
        vxdriver::DialogParent());
    // On cancel, the current settings stay as they were.
    if (!edited)
        return 0;
    // Accepted settings become current at once, so later writes need no new
    // InitializeGlobalAttributeValues call.
    CurrentSettings() = *edited;
    return 1;
}
