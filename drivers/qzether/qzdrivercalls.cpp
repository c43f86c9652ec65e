#include "qzether/qzdrivercalls.h"

#include <cstring>

#include "common/drivertext.h"
#include "qzether/qzattributes.h"
#include "qzether/qzmapdata.h"

namespace qz {

int QzDriverCalls::Validate(unsigned char* mapData, char* address, const std::function<bool(int)>& isConfigured,
                            int defaultNode)
{
    if (mapData == nullptr || address == nullptr || !isConfigured)
        return VX_PLC_ADDRESS_INVALID;
    QString text = vxdriver::TextOf(address, VX_PLC_ADDRESS_MAX);
    if (defaultNode > 0 && !text.contains(u':'))
        text = QString::number(defaultNode) + u':' + text;
    const QzParseResult parsed = QzAddress::Parse(text);
    if (!parsed.address || !isConfigured(parsed.address->NodeId()))
        return VX_PLC_ADDRESS_INVALID;
    const QzMapData::Bytes bytes = QzMapData::Encode(*parsed.address);
    std::memcpy(mapData, bytes.data(), bytes.size());
    vxdriver::CopyText(address, VX_PLC_ADDRESS_MAX, parsed.address->Text());
    return parsed.address->IsReadOnly() ? VX_PLC_ADDRESS_READONLY : VX_PLC_ADDRESS_READWRITE;
}

int QzDriverCalls::ReBuild(char* address, const unsigned char* mapData, int mapLength, const char* errorText)
{
    if (address == nullptr)
        return 0;
    const std::optional<QzAddress> decoded = QzMapData::Decode(mapData, mapLength);
    if (!decoded) {
        vxdriver::CopyText(address, VX_PLC_ADDRESS_MAX, vxdriver::TextOf(errorText, VX_PLC_ADDRESS_MAX));
        return 0;
    }
    vxdriver::CopyText(address, VX_PLC_ADDRESS_MAX, decoded->Text());
    return 1;
}

int QzDriverCalls::NodeIds(const char* atrPath, std::int32_t* ids, int capacity)
{
    if (atrPath == nullptr || ids == nullptr || capacity <= 0)
        return 0;
    const std::optional<QzConfiguration> configuration = QzAttributes::Read(QString::fromUtf8(atrPath));
    if (!configuration)
        return 0;
    int written = 0;
    for (const QzNode& node : configuration->Nodes()) {
        if (written == capacity)
            break;
        ids[written++] = node.nodeId;
    }
    return written;
}

}  // namespace qz
