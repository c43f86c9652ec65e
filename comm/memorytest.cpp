/*
 * Runs the marquee memory test. KindFor turns the RAM and Flash boxes into the test kind. Run
 * sends it through the comm interface and reads reply byte 0 as a Result. MessageOf and ShowResult
 * turn that result into the message box the user sees.
 */
#include "comm/memorytest.h"

#include "base/messageids.h"
#include "base/showmessage.h"
#include "comm/comminterface.h"

namespace memorytest {

std::optional<quint8> KindFor(bool ram, bool flash)
{
    // Both boxes give 3, the RAM (1) and Flash (2) bits together.
    if (ram && flash)
        return kBoth;
    if (ram)
        return kRam;
    if (flash)
        return kFlash;
    return std::nullopt;
}

Result Run(CCommInterface& comm, quint8 kind)
{
    const std::optional<QByteArray> reply = comm.TestMemory(kind);
    // A reply without its result byte says nothing passed.
    if (!reply || reply->isEmpty())
        return Result::CommandFailed;
    // Any value other than 0 or 1, for example 2 or 255, counts as a Flash failure.
    switch (quint8(reply->at(0))) {
    case 0:
        return Result::Passed;
    case 1:
        return Result::RamFailed;
    default:
        return Result::FlashFailed;
    }
}

int MessageOf(Result result)
{
    switch (result) {
    case Result::Passed:
        return IDS_MEMORY_TEST_PASSED;
    case Result::RamFailed:
        return IDS_ERR_C24_RAM_TEST_FAILED;
    case Result::FlashFailed:
        return IDS_ERR_C25_FLASH_TEST_FAILED;
    case Result::CommandFailed:
        break;
    }
    // CommandFailed, and any value outside the enum, reports C13.
    return IDS_ERR_C13_MEMORY_DIAGNOSTICS_FAILED;
}

void ShowResult(Result result)
{
    // Only Passed gets the information icon.
    const unsigned icon = result == Result::Passed ? MessageBoxType::IconInformation : MessageBoxType::IconError;
    ShowMessage(MessageOf(result), MessageBoxType::Ok | icon);
}

}  // namespace memorytest
