/*
 * Stores the card's node table as the body of the driver's attribute file and reads it back. Write
 * refuses an empty table, and Read keeps only bodies under this driver's identity and version that
 * parse as a node table.
 */
#include "qzether/qzattributes.h"

#include "common/atrfile.h"
#include "qzether/qzdriverinfo.h"

namespace qz {

bool QzAttributes::Write(const QString& atrPath, const QzConfiguration& configuration)
{
    if (configuration.Nodes().empty())
        return false;
    return vxdriver::WriteAtrFile(atrPath, vxdriver::AtrFileFor(kIdentity, configuration.NodeTable(), kAtrVersion));
}

std::optional<QzConfiguration> QzAttributes::Read(const QString& atrPath)
{
    const std::optional<QByteArray> body = vxdriver::ReadAtrBody(atrPath, kIdentity, kAtrVersion);
    return body ? QzConfiguration::FromNodeTable(*body) : std::nullopt;
}

}  // namespace qz
