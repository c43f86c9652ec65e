#pragma once

#include <QString>
#include <optional>

#include "qzether/qzconfiguration.h"

// The QZEther driver's attribute file (vxdriver::AtrFile, identifiers
// 0x21/0x01, version 1, stem "QZMTCP"); its body is the node table of
// QzConfiguration, which the marquee needs to reach the nodes.
namespace qz {

class QzAttributes {
public:
    static bool Write(const QString& atrPath, const QzConfiguration& configuration);
    // None for files of other drivers or bodies that are not a node table.
    static std::optional<QzConfiguration> Read(const QString& atrPath);
};

}  // namespace qz
