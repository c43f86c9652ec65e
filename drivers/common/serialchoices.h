#pragma once

#include <QString>
#include <utility>
#include <vector>

#include "common/linesettingsfile.h"

// The choices the serial drivers' set-up windows share.
namespace vxdriver {

inline std::vector<std::pair<QString, int>> BaudRateChoices()
{
    std::vector<std::pair<QString, int>> items;
    for (const std::uint32_t rate : kStandardBaudRates)
        items.emplace_back(QString::number(rate), int(rate));
    return items;
}

// Parity codes as the serial drivers store them: 0 none, 1 odd, 2 even.
inline std::vector<std::pair<QString, int>> ParityChoices()
{
    return {{QStringLiteral("None"), 0}, {QStringLiteral("Odd"), 1}, {QStringLiteral("Even"), 2}};
}

}  // namespace vxdriver
