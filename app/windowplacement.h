#pragma once

#include <array>

// The main window's placement as it is kept in the settings.
struct WindowPlacement {
    int length = 0;
    int flags = 0;
    int showState = 0;
    int minX = 0;
    int minY = 0;
    int maxX = 0;
    int maxY = 0;
    int normalLeft = 0;
    int normalTop = 0;
    int normalRight = 0;
    int normalBottom = 0;

    bool operator==(const WindowPlacement&) const = default;
};

// Widths of the two message lists' columns; 0 means the list's own default.
struct ListColumnWidths {
    static constexpr int kMessageColumns = 10;
    static constexpr int kPowerUpColumns = 8;
    std::array<int, kMessageColumns> messages{};
    std::array<int, kPowerUpColumns> powerUp{};

    bool AllZero() const;
    bool operator==(const ListColumnWidths&) const = default;
};
