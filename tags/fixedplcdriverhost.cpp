#include "tags/fixedplcdriverhost.h"

namespace {
// Header offsets of the tag file versions: version 0 has one PLC and its map
// size after a 7-byte count block; later versions name both PLCs.
constexpr int kVersionOffset = 2;
constexpr int kVersion0MapBytes = 9;
constexpr int kPlc2Identifier = 3;
constexpr int kMapBytes1 = 11;
constexpr int kMapBytes2 = 14;

std::uint8_t ByteAt(const QByteArray& bytes, int offset)
{
    return offset < bytes.size() ? std::uint8_t(bytes[offset]) : 0;
}
}  // namespace

CFixedPlcDriverHost::CFixedPlcDriverHost(PlcIdentifier plc1, int mapBytes1, PlcIdentifier plc2, int mapBytes2)
    : m_plc1(plc1), m_plc2(plc2), m_mapBytes1(mapBytes1), m_mapBytes2(mapBytes2)
{
}

CFixedPlcDriverHost CFixedPlcDriverHost::FromTagFileHeader(const QByteArray& tagFile)
{
    const PlcIdentifier plc1{ByteAt(tagFile, 0), ByteAt(tagFile, 1)};
    if (ByteAt(tagFile, kVersionOffset) == 0)
        return CFixedPlcDriverHost(plc1, ByteAt(tagFile, kVersion0MapBytes));
    return CFixedPlcDriverHost(plc1, ByteAt(tagFile, kMapBytes1),
                               {ByteAt(tagFile, kPlc2Identifier), ByteAt(tagFile, kPlc2Identifier + 1)},
                               ByteAt(tagFile, kMapBytes2));
}
