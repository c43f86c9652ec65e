#pragma once

#include <cstdint>
#include <span>

// One build's identity: names, settings key, resources and the device type it makes.
struct BrandingRecord {
    const char* productName;
    const char* companyKey;  // settings are kept under company key / product name
    int documentResource;    // menu, tool bar and document strings
    int splashBitmap;
    std::uint8_t deviceType;
    const char* companyName;
    const char* webAddress;
};

// The built-in rows, numbered from 1.
std::span<const BrandingRecord> BrandingTable();
// The row this build uses.
inline constexpr int kBuildBrandingRow = 4;
const BrandingRecord& BuildBranding();
