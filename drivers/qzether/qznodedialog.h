#pragma once

#include <optional>

#include "qzether/qzconfiguration.h"

class QWidget;

namespace qz {

// The QZEther communication set-up window: the table of the card's nodes
// (node id, IP address, port, unit id), in the look of the other drivers'
// station tables. The nodes accepted with OK, none when cancelled.
std::optional<QzConfiguration> EditNodes(const QzConfiguration& configuration, QWidget* parent);

}  // namespace qz
