/*
 * Holds the fixed table of the twelve data table file types and the member tables of timers,
 * counters and controls, with linear lookups by prefix, by type code and by member name or
 * position. Parsing goes from prefix to info and from name to member; decoding map data goes from
 * code to info and from sub-element plus bit back to member. Each member's name and each
 * sub-element and bit pair must stay unique within its table for that round trip to hold.
 */
#include "df1/df1filetype.h"

#include <array>

namespace vxdf1 {

namespace {

// Sub-element 0 is the word whose bits carry status; PRE and ACC are the second and third words,
// matching three words per element in the table below.
constexpr Member kTimerMembers[] = {
    {"PRE", 1, kNoBit, true}, {"ACC", 2, kNoBit, true}, {"EN", 0, 15, false},
    {"TT", 0, 14, false},     {"DN", 0, 13, false},
};

constexpr Member kCounterMembers[] = {
    {"PRE", 1, kNoBit, true}, {"ACC", 2, kNoBit, true}, {"CU", 0, 15, false}, {"CD", 0, 14, false},
    {"DN", 0, 13, false},     {"OV", 0, 12, false},     {"UN", 0, 11, false},
};

constexpr Member kControlMembers[] = {
    {"LEN", 1, kNoBit, true}, {"POS", 2, kNoBit, true}, {"EN", 0, 15, false}, {"EU", 0, 14, false},
    {"DN", 0, 13, false},     {"EM", 0, 12, false},     {"ER", 0, 11, false}, {"UL", 0, 10, false},
    {"IN", 0, 9, false},      {"FD", 0, 8, false},
};

// One string element is a length word and 82 characters.
constexpr int kStringWords = 42;

// Columns: type, prefix, fixed file, bits per word, words per element, read only, members. O, I,
// S, B and N take 16 bits per word and L 32 across its two-word element; F, ST, A, T, C and R take
// no bit suffix, the status bits of T, C and R being reached through members.
const std::array<FileTypeInfo, 12> kFileTypes = {{
    {FileType::Output, "O", 0, 16, 1, false, {}},
    {FileType::Input, "I", 1, 16, 1, true, {}},
    {FileType::Status, "S", 2, 16, 1, true, {}},
    {FileType::Bit, "B", kNoFixedFile, 16, 1, false, {}},
    {FileType::Timer, "T", kNoFixedFile, 0, 3, false, kTimerMembers},
    {FileType::Counter, "C", kNoFixedFile, 0, 3, false, kCounterMembers},
    {FileType::Control, "R", kNoFixedFile, 0, 3, false, kControlMembers},
    {FileType::Integer, "N", kNoFixedFile, 16, 1, false, {}},
    {FileType::Float, "F", kNoFixedFile, 0, 2, false, {}},
    {FileType::String, "ST", kNoFixedFile, 0, kStringWords, false, {}},
    {FileType::Long, "L", kNoFixedFile, 32, 2, false, {}},
    {FileType::Ascii, "A", kNoFixedFile, 0, 1, false, {}},
}};

}  // namespace

std::optional<FileTypeInfo> InfoForPrefix(QStringView prefix)
{
    // The comparison is case-sensitive, so a lower-case prefix matches nothing; "S" and "ST" are
    // separate entries, each matched only by its own exact text.
    for (const FileTypeInfo& info : kFileTypes) {
        if (prefix == QLatin1StringView(info.prefix))
            return info;
    }
    return std::nullopt;
}

std::optional<FileTypeInfo> InfoForCode(std::uint8_t code)
{
    for (const FileTypeInfo& info : kFileTypes) {
        if (std::uint8_t(info.type) == code)
            return info;
    }
    return std::nullopt;
}

const FileTypeInfo& InfoFor(FileType type)
{
    for (const FileTypeInfo& info : kFileTypes) {
        if (info.type == type)
            return info;
    }
    // A type missing from the table gets the O entry instead of an error.
    return kFileTypes.front();
}

std::optional<Member> MemberNamed(const FileTypeInfo& info, QStringView name)
{
    for (const Member& member : info.members) {
        if (name == QLatin1StringView(member.name))
            return member;
    }
    return std::nullopt;
}

std::optional<Member> MemberAt(const FileTypeInfo& info, std::uint8_t subElement, std::uint8_t bit)
{
    for (const Member& member : info.members) {
        // A word member has kNoBit as its bit, so decoded sub-element 2 with bit 0xFF finds ACC,
        // and sub-element 0 with bit 13 finds DN.
        if (member.subElement == subElement && member.bit == bit)
            return member;
    }
    return std::nullopt;
}

}  // namespace vxdf1
