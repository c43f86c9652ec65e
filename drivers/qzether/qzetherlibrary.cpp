// The C exports of QZEther.so over qz::QzContext, which stays private to it.
#include <QString>
#include <memory>

#include "common/drivertext.h"
#include "qzether/qzcontext.h"
#include "qzether/qzetherapi.h"

namespace {

// Unchecked cast of the opaque handle. The exports test for null before calling through it, except
// DestroyContext, where a null handle only makes an empty unique_ptr.
qz::QzContext* ContextOf(void* context)
{
    return static_cast<qz::QzContext*>(context);
}

const qz::QzNode* NodeOf(void* context, int nodeId)
{
    // A null context and an unknown node id both give nullptr, so HasNode answers 0 and the
    // getters fall back to 0 for the IPv4 copy and -1 for port and unit.
    return context ? ContextOf(context)->Configuration().Find(nodeId) : nullptr;
}

QString PathOf(const char* path)
{
    // A null path becomes an empty QString instead of being read.
    return path ? QString::fromUtf8(path) : QString();
}

}  // namespace

void* QZEther_CreateContext(void)
{
    return std::make_unique<qz::QzContext>().release();  // the caller owns it until DestroyContext
}

void QZEther_DestroyContext(void* context)
{
    // Taking ownership deletes the context when the function returns. Each handle from
    // CreateContext must come here exactly once.
    const std::unique_ptr<qz::QzContext> owned(ContextOf(context));
}

int QZEther_IsInitialized(void* context)
{
    return context && ContextOf(context)->IsInitialized() ? 1 : 0;
}

int QZEther_LoadConfiguration(void* context, const char* configPath)
{
    return context && ContextOf(context)->Load(PathOf(configPath)) ? 1 : 0;
}

int QZEther_SaveConfiguration(void* context, const char* configPath)
{
    return context && ContextOf(context)->Save(PathOf(configPath)) ? 1 : 0;
}

int QZEther_GetNodeCount(void* context)
{
    return context ? int(ContextOf(context)->Configuration().Nodes().size()) : 0;
}

int QZEther_GetNodeIdAt(void* context, int index)
{
    if (context == nullptr || index < 0)
        return 0;
    const std::vector<qz::QzNode>& nodes = ContextOf(context)->Configuration().Nodes();
    // An index at or past the node count, like a negative one, returns 0, which lies below kMinId
    // and so never matches a real node id.
    return std::size_t(index) < nodes.size() ? nodes[std::size_t(index)].nodeId : 0;
}

int QZEther_HasNode(void* context, int nodeId)
{
    return NodeOf(context, nodeId) ? 1 : 0;
}

int QZEther_GetNodeIpv4(void* context, int nodeId, char* ipv4, int capacity)
{
    const qz::QzNode* node = NodeOf(context, nodeId);
    // Also returns 0 when CopyText returns false.
    return node && vxdriver::CopyText(ipv4, capacity, node->Ipv4Text()) ? 1 : 0;
}

int QZEther_GetNodePort(void* context, int nodeId)
{
    const qz::QzNode* node = NodeOf(context, nodeId);
    // The port and unit fields are unsigned, so -1 is never a real value.
    return node ? node->port : -1;
}

int QZEther_GetNodeUnitId(void* context, int nodeId)
{
    const qz::QzNode* node = NodeOf(context, nodeId);
    return node ? node->unitId : -1;
}
