/*
 * Adapts the QZEther address language to the driver's raw buffers. Validate and ReBuild give the
 * shared buffer helpers lambdas that parse, judge access, encode and print addresses. NodeIds
 * lists the node ids found in an attribute file.
 */
#include "qzether/qzdrivercalls.h"

#include "common/addressbuffers.h"
#include "common/idarray.h"
#include "qzether/qzattributes.h"
#include "qzether/qzmapdata.h"

namespace qz {

int QzDriverCalls::Validate(unsigned char* mapData, char* address, const std::function<bool(int)>& isConfigured,
                            int defaultNode)
{
    // With no way to ask which nodes exist, no address can pass.
    if (!isConfigured)
        return VX_PLC_ADDRESS_INVALID;
    // Bare references are prefixed with defaultNode, as CheckAddress does, so the editor's check
    // and this validation read them alike.
    const auto parse = [defaultNode](QString text) {
        if (defaultNode > 0 && !text.contains(u':'))
            text = QString::number(defaultNode) + u':' + text;
        return QzAddress::Parse(text).address;
    };
    const auto access = [&isConfigured](const QzAddress& parsed) {
        if (!isConfigured(parsed.NodeId()))
            return VX_PLC_ADDRESS_INVALID;
        // Discrete inputs and input registers, areas 1 and 3, are read only; coils and holding
        // registers are read/write.
        return parsed.IsReadOnly() ? VX_PLC_ADDRESS_READONLY : VX_PLC_ADDRESS_READWRITE;
    };
    return vxdriver::ValidateIntoBuffers(
        mapData, address, parse, access, [](const QzAddress& parsed) { return QzMapData::Encode(parsed); },
        [](const QzAddress& parsed) { return parsed.Text(); });
}

int QzDriverCalls::ReBuild(char* address, const unsigned char* mapData, int mapLength, const char* errorText)
{
    return vxdriver::RebuildIntoBuffer(
        address, mapData, mapLength, errorText,
        [](const unsigned char* bytes, int length) { return QzMapData::Decode(bytes, length); },
        [](const QzAddress& decoded) { return decoded.Text(); });
}

int QzDriverCalls::NodeIds(const char* atrPath, std::int32_t* ids, int capacity)
{
    // Bad arguments give 0 ids, as does a missing or foreign attribute file.
    if (atrPath == nullptr || ids == nullptr || capacity <= 0)
        return 0;
    const std::optional<QzConfiguration> configuration = QzAttributes::Read(QString::fromUtf8(atrPath));
    if (!configuration)
        return 0;
    return vxdriver::FillIdArray(configuration->Nodes(), [](const QzNode& node) { return node.nodeId; }, ids, capacity);
}

}  // namespace qz
