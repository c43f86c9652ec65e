#include "messages/slotorder.h"

#include <bit>

CSlotOrder::CSlotOrder(int slotCount) : m_counts(std::size_t(slotCount), 0), m_taken(std::size_t(slotCount), 0) {}

// Tree node i (1-based) counts the slotCount i - lowbit(i) to i - 1.
void CSlotOrder::Add(int slot, int delta)
{
    const int slotCount = Slots();
    for (int node = slot + 1; node <= slotCount; node += node & -node)
        m_counts[std::size_t(node - 1)] += delta;
}

void CSlotOrder::Take(int slot)
{
    if (m_taken[std::size_t(slot)] != 0)
        return;
    m_taken[std::size_t(slot)] = 1;
    ++m_count;
    Add(slot, 1);
}

void CSlotOrder::Free(int slot)
{
    if (m_taken[std::size_t(slot)] == 0)
        return;
    m_taken[std::size_t(slot)] = 0;
    --m_count;
    Add(slot, -1);
}

int CSlotOrder::PositionOf(int slot) const
{
    int before = 0;
    for (int node = slot; node > 0; node -= node & -node)
        before += m_counts[std::size_t(node - 1)];
    return before;
}

int CSlotOrder::SlotAt(int position) const
{
    // Descends the tree: the largest prefix of slotCount holding no more than
    // position taken ones ends just before the wanted slot.
    const int slotCount = Slots();
    int node = 0;
    int remaining = position;
    for (int step = int(std::bit_floor(unsigned(slotCount))); step > 0; step >>= 1) {
        const int next = node + step;
        if (next <= slotCount && m_counts[std::size_t(next - 1)] <= remaining) {
            node = next;
            remaining -= m_counts[std::size_t(next - 1)];
        }
    }
    return node;
}

void CSlotOrder::Reset(const std::vector<int>& takenSlots)
{
    std::fill(m_taken.begin(), m_taken.end(), 0);
    for (const int slot : takenSlots)
        m_taken[std::size_t(slot)] = 1;
    m_count = 0;
    const int slotCount = Slots();
    for (int node = 1; node <= slotCount; ++node) {
        m_counts[std::size_t(node - 1)] = m_taken[std::size_t(node - 1)];
        m_count += m_taken[std::size_t(node - 1)];
    }
    // Each node passes its sum on to its parent: a linear build.
    for (int node = 1; node <= slotCount; ++node) {
        const int parent = node + (node & -node);
        if (parent <= slotCount)
            m_counts[std::size_t(parent - 1)] += m_counts[std::size_t(node - 1)];
    }
}
