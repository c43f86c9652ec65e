// The ControlLogix EtherNet/IP plug-in: the C exports the editor looks up,
// each a thin layer over the address language in controllogix_core.
#include <QString>

#include "common/drivertext.h"
#include "common/lineaddressui.h"
#include "common/setupdialog.h"
#include "controllogix/clxaddresscheck.h"
#include "controllogix/clxaddresshelp.h"
#include "controllogix/clxattributes.h"
#include "controllogix/clxdrivercalls.h"
#include "controllogix/clxdriverinfo.h"
#include "controllogix/clxmapdata.h"
#include "controllogix/clxsetupdialog.h"
#include "controllogix/clxtagrecord.h"

namespace {

clx::ClxAttributes& LoadedAttributes()
{
    static clx::ClxAttributes attributes = clx::ClxAttributes::Defaults();
    return attributes;
}

clx::ClxTagRecord& TagRecord()
{
    static clx::ClxTagRecord record;
    return record;
}

QString PathOf(const char* path)
{
    return path ? QString::fromUtf8(path) : QString();
}

QString HintFor(int dataType)
{
    switch (dataType) {
    case VX_PLC_TYPE_DISCRETE:
        return QStringLiteral("A BOOL tag or a bit of an integer, e.g. 1>Pump_Run or 1>Status.5");
    case VX_PLC_TYPE_FLOATING_PT_32:
        return QStringLiteral("A REAL tag, e.g. 1>Tank.Level");
    case VX_PLC_TYPE_ASCII_STRING:
        return QStringLiteral("A STRING tag, e.g. 1>Program:MainProgram.Batch_Name");
    default:
        return QStringLiteral("A SINT, INT or DINT tag, e.g. 1>Recipe[3] or 1>Line[2].Station.Count");
    }
}

vxdriver::AddressUiStyle AddressStyle()
{
    vxdriver::AddressUiStyle style;
    style.title = QStringLiteral("ControlLogix tag (station>tag name)");
    style.placeholder = QStringLiteral("1>Program:MainProgram.Fill_Level");
    style.allowedPattern = QStringLiteral("[0-9A-Za-z_>:.,\\[\\]]*");
    style.hintForDataType = HintFor;
    // Stations are those of the PLC list the project loaded last.
    style.check = [](const QString& text, int dataType) {
        return clx::CheckAddress(text, dataType, [](int station) { return LoadedAttributes().Contains(station); });
    };
    return style;
}

}  // namespace

VX_DRIVER_EXPORT const char* Plc_Name(void)
{
    return clx::kIdentity.name;
}

VX_DRIVER_EXPORT int PlcDetails(PlcDriverDetails* details)
{
    return vxdriver::FillDetails(details, clx::kIdentity);
}

// The PLC list last loaded, in the text form "id=a.b.c.d/slot@rpi".
VX_DRIVER_EXPORT const char* GetAttrString(void)
{
    static QByteArray text;
    text = LoadedAttributes().ToText().toUtf8();
    return text.constData();
}

// The station-to-IP map is the user's: an intact file of this driver is kept
// as it is, and only a missing or foreign one gets the default station.
VX_DRIVER_EXPORT int CreateAtrFileWithDefaultAttributes(const char* atrPath)
{
    if (atrPath == nullptr)
        return 0;
    if (clx::ClxAttributes::Read(PathOf(atrPath)))
        return 1;
    return clx::ClxAttributes::Defaults().Write(PathOf(atrPath)) ? 1 : 0;
}

VX_DRIVER_EXPORT int IsAtrFileMatchingWithPLCDll(const char* atrPath)
{
    return atrPath && clx::ClxAttributes::Read(PathOf(atrPath)) ? 1 : 0;
}

VX_DRIVER_EXPORT int InitializeGlobalAttributeValues(const char* atrPath)
{
    const std::optional<clx::ClxAttributes> attributes =
        atrPath ? clx::ClxAttributes::Read(PathOf(atrPath)) : std::nullopt;
    if (!attributes)
        return 0;
    LoadedAttributes() = *attributes;
    return 1;
}

VX_DRIVER_EXPORT int GetNoOfPlcsMapped(const char* atrPath)
{
    const std::optional<clx::ClxAttributes> attributes =
        atrPath ? clx::ClxAttributes::Read(PathOf(atrPath)) : std::nullopt;
    return attributes ? int(attributes->Plcs().size()) : 0;
}

VX_DRIVER_EXPORT int GetPLCIdArray(const char* atrPath, int32_t* ids, int capacity)
{
    return clx::ClxDriverCalls::StationIds(atrPath, ids, capacity);
}

VX_DRIVER_EXPORT int GetControlLogixPLCIDs(const char* atrPath, int32_t* ids, int capacity)
{
    return clx::ClxDriverCalls::StationIds(atrPath, ids, capacity);
}

VX_DRIVER_EXPORT int IsDriverCompatible(uint8_t fromFamily, uint8_t fromModel)
{
    return clx::kIdentity.Is(fromFamily, fromModel) ? 1 : 0;
}

VX_DRIVER_EXPORT int ValidatePlc(unsigned char* mapData, char* address, int, void*, int, int, const char* atrPath)
{
    return clx::ClxDriverCalls::Validate(mapData, address, atrPath);
}

VX_DRIVER_EXPORT int ValidatePlcWithOutMsg(unsigned char* mapData, char* address, int, void*, int, int,
                                           const char* atrPath)
{
    return clx::ClxDriverCalls::Validate(mapData, address, atrPath);
}

VX_DRIVER_EXPORT int ReBuildAddress(char* address, const unsigned char* mapData, int mapLength, const char* errorText)
{
    return clx::ClxDriverCalls::ReBuild(address, mapData, mapLength, errorText);
}

VX_DRIVER_EXPORT int CompareMapStrings(const unsigned char* mapA, const unsigned char* mapB)
{
    return clx::ClxMapData::Compare(mapA, mapB);
}

VX_DRIVER_EXPORT void ResetConfigAttributes(void)
{
    TagRecord().Reset();
}

VX_DRIVER_EXPORT int FormConfigAttributes(const char*, int, const char*, const unsigned char* mapData, int)
{
    return TagRecord().Record(mapData) ? 1 : 0;
}

VX_DRIVER_EXPORT int ResetReBuildIndexes(void)
{
    return 1;
}

VX_DEFINE_LINE_ADDRESS_UI(AddressStyle())

VX_DRIVER_EXPORT const char* GetAddressHelp(void)
{
    return clx::AddressHelpPage();
}

// The set-up window edits the attribute file the editor names (configPath for
// a driver of this kind); it is rewritten, whole, only on OK. Tags on a
// station removed here are the editor's to deal with: it sees the tags.
VX_DRIVER_EXPORT int LaunchObject(void*, int, const char* configPath)
{
    if (configPath == nullptr || !vxdriver::CanShowWindows())
        return 0;
    const QString path = PathOf(configPath);
    const std::optional<clx::ClxAttributes> edited =
        clx::EditStations(clx::ClxAttributes::Read(path).value_or(clx::ClxAttributes::Defaults()),
                          [&path](const clx::ClxAttributes& stations) { return stations.Write(path); },
                          vxdriver::DialogParent());
    if (!edited)
        return 0;
    LoadedAttributes() = *edited;
    return 1;
}
