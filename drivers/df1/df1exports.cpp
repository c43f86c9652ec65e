// The plug-in's C exports: a thin layer over the address language in df1_core.
#include "common/atrfile.h"
#include "common/drivertext.h"
#include "common/lineaddressui.h"
#include "common/setupdialog.h"
#include "df1/df1addresscheck.h"
#include "df1/df1addresshelp.h"
#include "df1/df1drivercalls.h"
#include "df1/df1identity.h"
#include "df1/df1mapdata.h"
#include "df1/df1settings.h"
#include "df1/df1setupdialog.h"
#include "drivers/api/plcdriverapi.h"

namespace {

// Paths are read no further than this; the editor passes absolute paths.
constexpr int kPathMax = 4096;

// The settings of the project being written, read by InitializeGlobalAttributeValues.
vxdf1::Df1Settings& CurrentSettings()
{
    static vxdf1::Df1Settings settings;
    return settings;
}

vxdf1::Df1PollPlan& PollPlan()
{
    static vxdf1::Df1PollPlan plan;
    return plan;
}

QString HintForDataType(int dataType)
{
    switch (dataType) {
    case VX_PLC_TYPE_DISCRETE:
        return QStringLiteral("A bit: B3:0/5, N7:0/3, B3/16, I:1/0, T4:0.DN");
    case VX_PLC_TYPE_SIGNED_INT_32:
    case VX_PLC_TYPE_UNSIGNED_INT_32:
    case VX_PLC_TYPE_BCD_INT_32:
        return QStringLiteral("A long L10:0, or two words N7:0-N7:1");
    case VX_PLC_TYPE_FLOATING_PT_32:
        return QStringLiteral("A float element: F8:0");
    case VX_PLC_TYPE_ASCII_STRING:
        return QStringLiteral("A string ST9:0 or ASCII words A11:0");
    default:
        return QStringLiteral("A word: N7:0, B3:1, O:0, T4:0.ACC, C5:0.PRE");
    }
}

vxdriver::AddressUiStyle AddressStyle()
{
    vxdriver::AddressUiStyle style;
    style.title = QStringLiteral("Allen-Bradley DF1 Address");
    style.placeholder = QStringLiteral("N7:0");
    style.allowedPattern = QStringLiteral("[A-Za-z0-9:/. ]*");
    style.maxLength = 16;
    style.hintForDataType = HintForDataType;
    style.check = [](const QString& text, int dataType) { return vxdf1::CheckAddress(text, dataType); };
    return style;
}

}  // namespace

VX_DRIVER_EXPORT const char* Plc_Name()
{
    return vxdf1::kIdentity.name;
}

VX_DRIVER_EXPORT int PlcDetails(PlcDriverDetails* details)
{
    return vxdriver::FillDetails(details, vxdf1::kIdentity);
}

VX_DRIVER_EXPORT const char* GetAttrString()
{
    return vxdf1::SettingsHelpText();
}

// The user's line settings outlive every save: an intact file of this driver
// is kept as it is, and only a missing or foreign one gets the defaults.
VX_DRIVER_EXPORT int CreateAtrFileWithDefaultAttributes(const char* atrPath)
{
    if (atrPath == nullptr)
        return 0;
    const QString path = vxdriver::TextOf(atrPath, kPathMax);
    if (vxdf1::ReadSettingsFile(path))
        return 1;
    return vxdf1::WriteSettingsFile(path, vxdf1::Df1Settings{}) ? 1 : 0;
}

VX_DRIVER_EXPORT int IsAtrFileMatchingWithPLCDll(const char* atrPath)
{
    if (atrPath == nullptr)
        return 0;
    return vxdf1::ReadSettingsFile(vxdriver::TextOf(atrPath, kPathMax)) ? 1 : 0;
}

VX_DRIVER_EXPORT int InitializeGlobalAttributeValues(const char* atrPath)
{
    const std::optional<vxdf1::Df1Settings> settings =
        atrPath == nullptr ? std::nullopt : vxdf1::ReadSettingsFile(vxdriver::TextOf(atrPath, kPathMax));
    CurrentSettings() = settings.value_or(vxdf1::Df1Settings{});
    return settings ? 1 : 0;
}

VX_DRIVER_EXPORT int GetNoOfPlcsMapped(const char*)
{
    return 1;
}

VX_DRIVER_EXPORT int GetPLCIdArray(const char* atrPath, int32_t* ids, int capacity)
{
    return vxdf1::PlcIdsOf(atrPath, ids, capacity);
}

VX_DRIVER_EXPORT int IsDriverCompatible(uint8_t fromFamily, uint8_t fromModel)
{
    return vxdf1::kIdentity.Is(fromFamily, fromModel) ? 1 : 0;
}

// Shows nothing either: the driver has no dialogs of its own.
VX_DRIVER_EXPORT int ValidatePlc(unsigned char* mapData, char* address, int, void*, int, int)
{
    return vxdf1::ValidateAddressBuffers(mapData, address);
}

VX_DRIVER_EXPORT int ValidatePlcWithOutMsg(unsigned char* mapData, char* address, int, void*, int, int)
{
    return vxdf1::ValidateAddressBuffers(mapData, address);
}

VX_DRIVER_EXPORT int ReBuildAddress(char* address, const unsigned char* mapData, int mapLength,
                                    const char* errorText)
{
    return vxdf1::RebuildAddressBuffer(address, mapData, mapLength, errorText);
}

VX_DRIVER_EXPORT int CompareMapStrings(const unsigned char* mapA, const unsigned char* mapB)
{
    return vxdf1::CompareMapData(mapA, mapB);
}

VX_DRIVER_EXPORT void ResetConfigAttributes()
{
    PollPlan().Clear();
}

VX_DRIVER_EXPORT int FormConfigAttributes(const char*, int dataType, const char*, const unsigned char* mapData,
                                          int valueWidth)
{
    return vxdf1::AddTagToPlan(PollPlan(), mapData, dataType, valueWidth);
}

VX_DRIVER_EXPORT int IsDataTypeAllowed(const unsigned char* mapData, int dataType, int valueWidth)
{
    return vxdf1::IsMapDataTypeAllowed(mapData, dataType, valueWidth);
}

// Rebuilding keeps no state between calls.
VX_DRIVER_EXPORT int ResetReBuildIndexes()
{
    return 1;
}

VX_DEFINE_LINE_ADDRESS_UI(AddressStyle())

VX_DRIVER_EXPORT const char* GetAddressHelp()
{
    return vxdf1::AddressHelpPage();
}

// The set-up window edits the attribute file the editor names (configPath for
// a driver of this kind); it is rewritten, whole, only on OK.
VX_DRIVER_EXPORT int LaunchObject(void*, int, const char* configPath)
{
    if (configPath == nullptr || !vxdriver::CanShowWindows())
        return 0;
    const QString path = vxdriver::TextOf(configPath, kPathMax);
    const std::optional<vxdf1::Df1Settings> edited = vxdf1::EditSettings(
        vxdf1::ReadSettingsFile(path).value_or(vxdf1::Df1Settings{}),
        [&path](const vxdf1::Df1Settings& settings) { return vxdf1::WriteSettingsFile(path, settings); },
        vxdriver::DialogParent());
    if (!edited)
        return 0;
    CurrentSettings() = *edited;
    return 1;
}
