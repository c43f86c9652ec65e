/*
 * Gathers each area's used offsets in an ordered set, so tags that share registers count once.
 * Blocks then walks the offsets in order to merge runs.
 */
#include "modbusrtu/modbuspollplan.h"

namespace vxmodbus {

void ModbusPollPlan::Add(const ModbusAddress& address, int items)
{
    std::set<int>& used = m_items[address.area];
    for (int i = 0; i < items && int(address.offset) + i < kMaxItemNumber; ++i)
        used.insert(int(address.offset) + i);
}

std::vector<PollBlock> ModbusPollPlan::Blocks() const
{
    std::vector<PollBlock> blocks;
    for (const auto& [area, offsets] : m_items) {
        const int limit = IsRegisterArea(area) ? kMaxRegistersPerRead : kMaxBitsPerRead;
        for (const int offset : offsets) {
            // A block grows only by the next offset in the same area while it is below the limit.
            // Holding offsets 0,1,2,5 give blocks (0,3) and (5,1), and 130 adjacent registers give
            // blocks of 125 and 5.
            const bool extends = !blocks.empty() && blocks.back().area == area
                && int(blocks.back().offset) + blocks.back().count == offset && blocks.back().count < limit;
            if (extends)
                ++blocks.back().count;
            else
                blocks.push_back({area, std::uint16_t(offset), 1});
        }
    }
    return blocks;
}

}  // namespace vxmodbus
