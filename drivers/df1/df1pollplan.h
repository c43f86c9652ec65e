#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "df1/df1address.h"

// The elements the project's tags use, gathered while the tag file is written,
// and the typed reads that cover them: runs of adjacent elements of one file,
// cut so that one read carries no more than kMaxWordsPerRead words.
namespace vxdf1 {

constexpr int kMaxWordsPerRead = 118;

struct PollBlock {
    FileType type = FileType::Integer;
    std::uint8_t file = 0;
    std::uint8_t element = 0;
    int count = 0;
    friend bool operator==(const PollBlock&, const PollBlock&) = default;
};

class Df1PollPlan {
public:
    // elements: what ElementsFor gave for the tag's data type.
    void Add(const Df1Address& address, int elements);
    void Clear() { m_elements.clear(); }
    bool IsEmpty() const { return m_elements.empty(); }
    // By file number, then file type, then element.
    std::vector<PollBlock> Blocks() const;

private:
    std::map<std::pair<int, FileType>, std::set<int>> m_elements;
};

}  // namespace vxdf1
