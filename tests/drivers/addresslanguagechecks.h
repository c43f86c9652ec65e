// Checks every serial driver's address language passes the same way; the
// cases and the driver's functions come from each driver's test.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "drivers/api/plcdriverapi.h"

// Each valid case: the driver writes its map data, its canonical text and the
// IO type into the raw buffers, and nothing past its map bytes.
template <typename Case, std::size_t N, typename Validate>
void ExpectValidateFillsTheBuffers(const Case (&cases)[N], Validate validate, int mapBytes)
{
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::array<unsigned char, VX_PLC_MAP_DATA_MAX> map{};
        map.fill(0xAA);
        char address[VX_PLC_ADDRESS_MAX] = {};
        std::strcpy(address, c.text);
        EXPECT_EQ(validate(map.data(), address), c.ioType);
        EXPECT_STREQ(address, c.canonical);
        EXPECT_EQ(0, std::memcmp(map.data(), c.map.data(), std::size_t(mapBytes)));
        EXPECT_EQ(map[std::size_t(mapBytes)], 0xAA) << "wrote past its map bytes";
    }
}

// Each case's map data of the wrong length or that does not decode rebuilds
// to the fallback text and reports failure.
template <typename Case, std::size_t N, typename Rebuild>
void ExpectRebuildRefuses(const Case (&cases)[N], Rebuild rebuild)
{
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        char address[VX_PLC_ADDRESS_MAX] = "old";
        EXPECT_EQ(rebuild(address, c.map.data(), c.length, "Bad map"), 0);
        EXPECT_STREQ(address, "Bad map");
    }
}

// compare puts the map data in exactly the order given, and orders nothing
// before everything.
template <typename Map, std::size_t N, typename Compare>
void ExpectCompareKeepsTheOrder(const Map (&ordered)[N], Compare compare)
{
    for (std::size_t i = 0; i < N; ++i) {
        for (std::size_t j = 0; j < N; ++j) {
            SCOPED_TRACE(testing::Message() << i << " vs " << j);
            const int result = compare(ordered[i].data(), ordered[j].data());
            EXPECT_EQ(result < 0, i < j);
            EXPECT_EQ(result > 0, i > j);
        }
    }
    EXPECT_LT(compare(nullptr, ordered[0].data()), 0);
    EXPECT_EQ(compare(nullptr, nullptr), 0);
}
