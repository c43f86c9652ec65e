#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "modbusrtu/modbusaddress.h"

// The items the project's tags use, gathered while the tag file is written,
// and the read requests that cover them: runs of adjacent items in one area,
// cut at the most one Modbus request may read (125 registers, 2000 bits).
namespace vxmodbus {

constexpr int kMaxRegistersPerRead = 125;
constexpr int kMaxBitsPerRead = 2000;

struct PollBlock {
    ModbusArea area = ModbusArea::HoldingRegister;
    std::uint16_t offset = 0;
    int count = 0;
    friend bool operator==(const PollBlock&, const PollBlock&) = default;
};

class ModbusPollPlan {
public:
    // items: what ItemsFor gave for the tag's data type.
    void Add(const ModbusAddress& address, int items);
    void Clear() { m_items.clear(); }
    bool IsEmpty() const { return m_items.empty(); }
    // By area, then offset.
    std::vector<PollBlock> Blocks() const;

private:
    std::map<ModbusArea, std::set<int>> m_items;
};

}  // namespace vxmodbus
