#pragma once

#include <QtGlobal>
#include <optional>

class CCommInterface;

// The memory test of command 39.
namespace memorytest {

inline constexpr quint8 kRam = 1;
inline constexpr quint8 kFlash = 2;
inline constexpr quint8 kBoth = 3;

enum class Result { Passed, RamFailed, FlashFailed, CommandFailed };

// The test kind for the boxes checked; none when neither is.
std::optional<quint8> KindFor(bool ram, bool flash);
// Sends the test and reads reply byte 0: 0 passed, 1 RAM failed, other values Flash failed.
Result Run(CCommInterface& comm, quint8 kind);
// The message that tells the result.
int MessageOf(Result result);
// Shows the result's message, an error icon for a failure.
void ShowResult(Result result);

}  // namespace memorytest
