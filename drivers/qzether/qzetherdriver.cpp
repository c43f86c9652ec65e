// The QZEther Modbus TCP plug-in: a configuration-library driver. Its address
// checks ask the QZEther context the editor passes in which nodes exist.
#include <QString>
#include <QStringList>

#include "common/drivertext.h"
#include "common/ipv4address.h"
#include "common/lineaddressui.h"
#include "common/setupdialog.h"
#include "qzether/qzaddresscheck.h"
#include "qzether/qzaddresshelp.h"
#include "qzether/qzattributes.h"
#include "qzether/qzdrivercalls.h"
#include "qzether/qzdriverinfo.h"
#include "qzether/qzetherapi.h"
#include "qzether/qzmapdata.h"
#include "qzether/qznodedialog.h"

namespace {

// The node table last seen in an initialized context, so that attribute
// files written without a context handle still describe the card.
std::optional<qz::QzConfiguration>& KnownConfiguration()
{
    // Stays empty until a context's table has been read in full, then lasts for the whole run.
    static std::optional<qz::QzConfiguration> configuration;
    return configuration;
}

// Set when the user has edited the nodes in the dialog: the next attribute
// file written takes the edited table in place of the one it had.
bool& NodesEditedByUser()
{
    // LaunchObject sets this after a saved edit, and CreateAtrFileWithDefaultAttributes clears it
    // once the table is written.
    static bool edited = false;
    return edited;
}

QString PathOf(const char* path)
{
    return path ? QString::fromUtf8(path) : QString();
}

// Rebuilds a configuration from the context through its query functions. A node whose address
// fails to parse, whose port is outside 1-65535, whose unit is outside 0-255, or that Add refuses
// gives no table at all, so a partial table is never remembered.
std::optional<qz::QzConfiguration> ConfigurationIn(void* context)
{
    if (context == nullptr || !QZEther_IsInitialized(context))
        return std::nullopt;
    qz::QzConfiguration configuration;
    const int count = QZEther_GetNodeCount(context);
    for (int i = 0; i < count; ++i) {
        const int nodeId = QZEther_GetNodeIdAt(context, i);
        char ipv4Text[16] = {};
        QZEther_GetNodeIpv4(context, nodeId, ipv4Text, int(sizeof ipv4Text));
        const auto ipv4 = vxdriver::ParseIpv4(vxdriver::TextOf(ipv4Text, int(sizeof ipv4Text)));
        const int port = QZEther_GetNodePort(context, nodeId);
        const int unit = QZEther_GetNodeUnitId(context, nodeId);
        if (!ipv4 || port < 1 || port > 65535 || unit < 0 || unit > 255 ||
            !configuration.Add(qz::QzNode{std::uint8_t(nodeId), *ipv4, std::uint16_t(port), std::uint8_t(unit)}))
            return std::nullopt;
    }
    return configuration;
}

void Remember(void* context)
{
    // A context that is null, uninitialized or unreadable leaves the remembered table as it was.
    if (std::optional<qz::QzConfiguration> configuration = ConfigurationIn(context))
        KnownConfiguration() = std::move(configuration);
}

int Validate(unsigned char* mapData, char* address, void* context)
{
    if (context == nullptr)
        return VX_PLC_ADDRESS_INVALID;
    // Every validation refreshes the remembered table, which the address editor's check and the
    // attribute file both use.
    Remember(context);
    // The context's first node is the default for bare references; with no nodes, GetNodeIdAt
    // gives 0 and such references are refused.
    return qz::QzDriverCalls::Validate(
        mapData, address, [context](int nodeId) { return QZEther_HasNode(context, nodeId) != 0; },
        QZEther_GetNodeIdAt(context, 0));
}

std::optional<qz::QzConfiguration> AttributesAt(const char* atrPath)
{
    return atrPath ? qz::QzAttributes::Read(PathOf(atrPath)) : std::nullopt;
}

QString HintFor(int dataType)
{
    switch (dataType) {
    case VX_PLC_TYPE_DISCRETE:
        return QStringLiteral("A coil, a discrete input or a register bit, e.g. 1:00001, 1:10001, 1:40001.3");
    case VX_PLC_TYPE_SIGNED_INT_32:
    case VX_PLC_TYPE_UNSIGNED_INT_32:
    case VX_PLC_TYPE_BCD_INT_32:
    case VX_PLC_TYPE_FLOATING_PT_32:
        return QStringLiteral("The first of two registers, e.g. 1:40001 or 1:30001");
    default:
        return QStringLiteral("A holding or input register, e.g. 1:40001 or 1:30001");
    }
}

vxdriver::AddressUiStyle AddressStyle()
{
    vxdriver::AddressUiStyle style;
    style.title = QStringLiteral("QZEther Modbus address (node:register)");
    style.placeholder = QStringLiteral("1:40001");
    // Only digits, colons and dots can be typed. Sixteen characters cover the longest valid form,
    // "247:465536.15", which has 13.
    style.allowedPattern = QStringLiteral("[0-9:.]*");
    style.maxLength = 16;
    style.hintForDataType = HintFor;
    // Nodes are those of the card last seen; before any, every node passes.
    style.check = [](const QString& text, int dataType) {
        const std::optional<qz::QzConfiguration>& known = KnownConfiguration();
        if (!known)
            return qz::CheckAddress(text, dataType);
        // The default node is the first remembered node, as in Validate, so the editor and
        // validation prefix bare references alike.
        return qz::CheckAddress(
            text, dataType, [&known](int id) { return known->Find(id) != nullptr; },
            known->Nodes().empty() ? 0 : known->Nodes().front().nodeId);
    };
    return style;
}

}  // namespace

VX_DRIVER_EXPORT const char* Plc_Name(void)
{
    return qz::kIdentity.name;
}

VX_DRIVER_EXPORT int PlcDetails(PlcDriverDetails* details)
{
    return vxdriver::FillDetails(details, qz::kIdentity);
}

// The card's node table as last seen, one node a line.
VX_DRIVER_EXPORT const char* GetAttrString(void)
{
    // The buffer is static, so the returned pointer stays valid after the call, until the next
    // call rebuilds the text.
    static QByteArray text;
    QStringList lines{QStringLiteral("QZEther nodes (node: IP address:port, unit):")};
    // Before any context has been seen, the default node is listed.
    const qz::QzConfiguration configuration = KnownConfiguration().value_or(qz::QzConfiguration::Defaults());
    for (const qz::QzNode& node : configuration.Nodes())
        lines << QStringLiteral("%1: %2:%3, unit %4")
                     .arg(node.nodeId)
                     .arg(vxdriver::Ipv4Text(node.ipv4))
                     .arg(node.port)
                     .arg(node.unitId);
    text = lines.join(u'\n').toUtf8();
    return text.constData();
}

// The project's node table is kept once it has one: an intact file of this
// driver stays as it is unless the user has edited the nodes since; a missing
// or foreign one gets the card's table, or the defaults when no card has been seen.
VX_DRIVER_EXPORT int CreateAtrFileWithDefaultAttributes(const char* atrPath)
{
    if (atrPath == nullptr)
        return 0;
    // An edit counts only when there is a remembered table to write.
    const bool edited = NodesEditedByUser() && KnownConfiguration().has_value();
    // An intact file is left as it is, so opening a project does not overwrite its nodes with the
    // card's.
    if (!edited && AttributesAt(atrPath))
        return 1;
    // The remembered table is written, or else the defaults. The flag is cleared only after a
    // successful write, so a failed write is tried again next time.
    if (!qz::QzAttributes::Write(PathOf(atrPath), KnownConfiguration().value_or(qz::QzConfiguration::Defaults())))
        return 0;
    NodesEditedByUser() = false;
    return 1;
}

VX_DRIVER_EXPORT int IsAtrFileMatchingWithPLCDll(const char* atrPath)
{
    // Both answer only whether the file is an intact attribute file of this driver; nothing from
    // it is kept.
    return AttributesAt(atrPath) ? 1 : 0;
}

VX_DRIVER_EXPORT int InitializeGlobalAttributeValues(const char* atrPath)
{
    return AttributesAt(atrPath) ? 1 : 0;
}

VX_DRIVER_EXPORT int GetNoOfPlcsMapped(const char* atrPath)
{
    const std::optional<qz::QzConfiguration> configuration = AttributesAt(atrPath);
    return configuration ? int(configuration->Nodes().size()) : 0;
}

VX_DRIVER_EXPORT int GetPLCIdArray(const char* atrPath, int32_t* ids, int capacity)
{
    return qz::QzDriverCalls::NodeIds(atrPath, ids, capacity);
}

VX_DRIVER_EXPORT int IsDriverCompatible(uint8_t fromFamily, uint8_t fromModel)
{
    return qz::kIdentity.Is(fromFamily, fromModel) ? 1 : 0;
}

// The unnamed arguments are unused, and both validation entries behave the same.
VX_DRIVER_EXPORT int ValidatePlc(unsigned char* mapData, char* address, int, void*, int, int, void* context)
{
    return Validate(mapData, address, context);
}

VX_DRIVER_EXPORT int ValidatePlcWithOutMsg(unsigned char* mapData, char* address, int, void*, int, int, void* context)
{
    return Validate(mapData, address, context);
}

VX_DRIVER_EXPORT int ReBuildAddress(char* address, const unsigned char* mapData, int mapLength, const char* errorText,
                                    void* context)
{
    if (context == nullptr) {
        // No context, no answer: the caller gets its error text back.
        if (address != nullptr)
            vxdriver::CopyText(address, VX_PLC_ADDRESS_MAX, vxdriver::TextOf(errorText, VX_PLC_ADDRESS_MAX));
        return 0;
    }
    return qz::QzDriverCalls::ReBuild(address, mapData, mapLength, errorText);
}

// Without a context there is no order to give: 0.
VX_DRIVER_EXPORT int CompareMapStrings(const unsigned char* mapA, const unsigned char* mapB, void* context)
{
    return context ? qz::QzMapData::Compare(mapA, mapB) : 0;
}

// Nothing is held between FormConfigAttributes calls, so there is nothing to reset.
VX_DRIVER_EXPORT void ResetConfigAttributes(void) {}

VX_DRIVER_EXPORT int FormConfigAttributes(const char*, int, const char*, const unsigned char* mapData, int)
{
    // Only checks that the map data decode; nothing is stored.
    return qz::QzMapData::Decode(mapData) ? 1 : 0;
}

VX_DRIVER_EXPORT int ResetReBuildIndexes(void)
{
    return 1;
}

VX_DRIVER_EXPORT int InitializeQZEtherWithConfData(const char* configPath, void* context)
{
    // The remembered table is refreshed only after a successful load.
    if (context == nullptr || configPath == nullptr || !QZEther_LoadConfiguration(context, configPath))
        return 0;
    Remember(context);
    return 1;
}

VX_DRIVER_EXPORT int LaunchObject(void* context, int, const char* configPath)
{
    // Without windows the dialog cannot be shown, so the call gives 0.
    if (context == nullptr || configPath == nullptr || !vxdriver::CanShowWindows())
        return 0;
    // An uninitialized context is loaded first, so the dialog starts from the file's nodes.
    if (!QZEther_IsInitialized(context) && !QZEther_LoadConfiguration(context, configPath))
        return 0;
    const std::optional<qz::QzConfiguration> current = ConfigurationIn(context);
    const QString path = PathOf(configPath);
    const std::optional<qz::QzConfiguration> edited =
        qz::EditNodes(current.value_or(qz::QzConfiguration::Defaults()),
                      [&path](const qz::QzConfiguration& nodes) { return nodes.Write(path); },
                      vxdriver::DialogParent());
    // The context is reloaded from the file just written, so it and the remembered table match
    // what the user saved; a cancel leaves both as they were.
    if (!edited || !QZEther_LoadConfiguration(context, configPath))
        return 0;
    Remember(context);
    // The next attribute file written takes this edited table even if the project already has one.
    NodesEditedByUser() = true;
    return 1;
}

VX_DRIVER_EXPORT int CommitToPanel(const char* projectContext)
{
    // Succeeds only when the file at projectContext reads as a valid configuration file.
    return projectContext && qz::QzConfiguration::Read(PathOf(projectContext)) ? 1 : 0;
}

VX_DEFINE_LINE_ADDRESS_UI(AddressStyle())

VX_DRIVER_EXPORT const char* GetAddressHelp(void)
{
    return qz::AddressHelpPage();
}
