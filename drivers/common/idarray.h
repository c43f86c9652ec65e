#pragma once

#include <cstdint>

namespace vxdriver {

// Fills the caller's id array of GetPLCIdArray: idOf(item) for the items in
// their order, at most capacity of them; how many were written.
template <typename Items, typename IdOf>
int FillIdArray(const Items& items, IdOf idOf, std::int32_t* ids, int capacity)
{
    int written = 0;
    for (const auto& item : items) {
        if (written == capacity)
            break;
        ids[written++] = idOf(item);
    }
    return written;
}

}  // namespace vxdriver
