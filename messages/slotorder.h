#pragma once

#include <cstdint>
#include <vector>

// Which of a fixed row of slots are taken, and for each taken slot its
// position among the taken ones (and back), in O(log slots) each. A Fenwick
// tree of the taken counts; it lets a list put an element between two others
// without moving any.
class CSlotOrder {
public:
    explicit CSlotOrder(int slotCount = 0);

    int Slots() const { return int(m_counts.size()); }
    int Count() const { return m_count; }
    bool IsTaken(int slot) const { return m_taken[std::size_t(slot)] != 0; }
    void Take(int slot);
    void Free(int slot);
    // Taken slots before the slot.
    int PositionOf(int slot) const;
    // The taken slot at a position below Count().
    int SlotAt(int position) const;
    // Only these slots are taken afterwards; O(slots).
    void Reset(const std::vector<int>& takenSlots);

private:
    void Add(int slot, int delta);

    std::vector<std::int32_t> m_counts;
    std::vector<std::uint8_t> m_taken;
    int m_count = 0;
};
