/*
 * Keeps the built-in branding rows as a constant table and hands out either the whole table or the
 * row this build selects.
 */
#include "app/brandingrecord.h"

namespace {
constexpr BrandingRecord kBrandingRows[] = {
    {"CorvelMarquee", "Velmor", 128, 102, 14, "Velmor Technology, L.P.", "https://www.velmor.example"},
    {"Zentra Marquee", "Velmor", 160, 151, 15, "Zentra Signal Partners", "https://www.zentra-signal.example"},
    {"Quorra Smart Marquee", "Velmor", 840, 168, 210, "Velmor Technology, L.P.", "https://www.velmor.example"},
    {"Vellix Editor", "Orvanta", 840, 185, 209, "Orvanta", "https://www.orvanta.example"},
};
}  // namespace

std::span<const BrandingRecord> BrandingTable()
{
    return kBrandingRows;
}

const BrandingRecord& BuildBranding()
{
    // kBuildBrandingRow counts from 1, hence the -1: row 4 is index 3.
    return kBrandingRows[kBuildBrandingRow - 1];
}
