#pragma once

// The marquee's own error statuses in its NAK replies.
namespace simstatus {
inline constexpr int kChecksum = 1;
inline constexpr int kIncorrectMessageCode = 3;
inline constexpr int kOutOfMemory = 6;
inline constexpr int kIncorrectFormat = 15;
inline constexpr int kImageNotFound = 16;
}  // namespace simstatus
