/*
 * Groups the used elements by file number and type, then cuts each group into runs of adjacent
 * elements for typed reads.
 */
#include "df1/df1pollplan.h"

#include <algorithm>

namespace vxdf1 {

void Df1PollPlan::Add(const Df1Address& address, int elements)
{
    std::set<int>& used = m_elements[{int(address.file), address.type}];
    // Elements past 255 are dropped, and the set ignores elements that several tags share.
    for (int i = 0; i < elements && int(address.element) + i <= kLastElement; ++i)
        used.insert(int(address.element) + i);
}

std::vector<PollBlock> Df1PollPlan::Blocks() const
{
    std::vector<PollBlock> blocks;
    for (const auto& [key, elements] : m_elements) {
        const auto& [file, type] = key;
        // For T, 118 / 3 gives 39 elements per read; ST's 42 words give 2; the max keeps at least
        // 1.
        const int limit = std::max(1, kMaxWordsPerRead / InfoFor(type).wordsPerElement);
        bool first = true;
        for (const int element : elements) {
            // Resetting at each new file keeps a run from joining the previous file's last block.
            PollBlock* last = blocks.empty() || first ? nullptr : &blocks.back();
            if (last && int(last->element) + last->count == element && last->count < limit)
                ++last->count;
            else
                blocks.push_back({type, std::uint8_t(file), std::uint8_t(element), 1});
            first = false;
        }
    }
    return blocks;
}

}  // namespace vxdf1
