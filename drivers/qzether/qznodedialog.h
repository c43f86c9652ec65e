#pragma once

#include <functional>
#include <optional>

#include "qzether/qzconfiguration.h"

class QWidget;

namespace qz {

// The QZEther communication set-up window: the table of the card's nodes
// (node id, IP address, port, unit id), in the look of the other drivers'
// station tables. The nodes accepted with OK, none when cancelled.
// save stores what OK accepts; the window stays open when it cannot.
std::optional<QzConfiguration> EditNodes(const QzConfiguration& configuration,
                                         const std::function<bool(const QzConfiguration&)>& save, QWidget* parent);

}  // namespace qz
