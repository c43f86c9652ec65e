#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <span>

// The SLC 500 / MicroLogix data table file types. The numbers are the file
// type codes of the protected typed logical reads, so the marquee sends them
// as they are.
namespace vxdf1 {

enum class FileType : std::uint8_t {
    Output = 0x8B,
    Input = 0x8C,
    Status = 0x84,
    Bit = 0x85,
    Timer = 0x86,
    Counter = 0x87,
    Control = 0x88,
    Integer = 0x89,
    Float = 0x8A,
    String = 0x8D,
    Ascii = 0x8E,
    Long = 0x91,
};

// A named member of a timer, counter or control element: a word (PRE, ACC,
// LEN, POS) or a status bit of the element's first word (DN, EN ...).
struct Member {
    const char* name;
    std::uint8_t subElement;
    std::uint8_t bit;  // kNoBit for a word
    bool writable;
};

constexpr std::uint8_t kNoBit = 0xFF;
constexpr int kNoFixedFile = -1;

struct FileTypeInfo {
    FileType type;
    const char* prefix;
    // O, I and S are files 0, 1 and 2 and take no other number.
    int fixedFile;
    // Bits a word may be addressed by, 0 for none.
    int bitsPerWord;
    int wordsPerElement;
    bool readOnly;
    std::span<const Member> members;
};

constexpr int kFirstUserFile = 3;
constexpr int kLastFile = 255;
constexpr int kLastElement = 255;

std::optional<FileTypeInfo> InfoForPrefix(QStringView prefix);
std::optional<FileTypeInfo> InfoForCode(std::uint8_t code);
const FileTypeInfo& InfoFor(FileType type);

std::optional<Member> MemberNamed(const FileTypeInfo& info, QStringView name);
std::optional<Member> MemberAt(const FileTypeInfo& info, std::uint8_t subElement, std::uint8_t bit);

}  // namespace vxdf1
