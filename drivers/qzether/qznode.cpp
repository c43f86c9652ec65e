/*
 * Checks a node's id range and port, and formats its IPv4 bytes as text.
 */
#include "qzether/qznode.h"

#include "common/ipv4address.h"

namespace qz {

bool QzNode::IsValid() const
{
    return nodeId >= kMinId && nodeId <= kMaxId && port != 0;
}

QString QzNode::Ipv4Text() const
{
    return vxdriver::Ipv4Text(ipv4);
}

}  // namespace qz
