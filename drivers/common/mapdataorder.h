#pragma once

#include <compare>
#include <cstring>

// The order CompareMapStrings gives tags, shared by the drivers: by decoded
// address first, so that the marquee polls neighbouring items together.
namespace vxdriver {

// -1, 0 or 1 for x <=> y, e.g. over tuples of address fields.
template <typename T>
int ThreeWay(const T& x, const T& y)
{
    const auto order = x <=> y;
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}

// decode(bytes) -> std::optional<Address> (none for null or undecodable
// bytes); order(const Address&, const Address&) -> -1, 0 or 1. Decoded map
// data sorts before what does not decode; two that do not decode sort
// missing first, then byte by byte over size bytes.
template <typename Decode, typename Order>
int CompareDecodedMapData(const unsigned char* first, const unsigned char* second, int size, Decode decode,
                          Order order)
{
    const auto x = decode(first);
    const auto y = decode(second);
    if (x && y)
        return order(*x, *y);
    if (x || y)
        return x ? -1 : 1;
    if (first == nullptr || second == nullptr)
        return int(first != nullptr) - int(second != nullptr);
    const int bytes = std::memcmp(first, second, std::size_t(size));
    return bytes < 0 ? -1 : bytes > 0 ? 1 : 0;
}

}  // namespace vxdriver
