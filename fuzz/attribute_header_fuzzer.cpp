// Feeds arbitrary bytes to the attribute-header, frame-command and text-block
// readers of a message text block. A header read from a marquee may hold bit
// combinations the writer never makes (and fields like line 6 have no bits),
// so the first read is not expected to write back byte for byte. What must
// hold is that a header the writer made reads back to the same block and is
// written again byte for byte; the fuzzer traps when it is not.
#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <span>

#include "fuzzapplication.h"
#include "messages/bzmsgprop.h"

namespace {

std::span<const std::uint8_t> Span(const QByteArray& bytes)
{
    return {reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size())};
}

void CheckHeader(std::span<const std::uint8_t> bytes)
{
    CBZMsgProp first;
    qsizetype used = -1;
    if (!first.ParseAttributeHeader(bytes, used))
        return;
    if (used < 1 || std::size_t(used) > bytes.size())
        __builtin_trap();

    const QByteArray written = first.BuildAttributeHeader();
    CBZMsgProp second;
    qsizetype usedAgain = -1;
    if (!second.ParseAttributeHeader(Span(written), usedAgain) || usedAgain != written.size())
        __builtin_trap();
    const QByteArray again = second.BuildAttributeHeader();
    if (again != written)
        __builtin_trap();
    CBZMsgProp third;
    if (!third.ParseAttributeHeader(Span(again), usedAgain) || !(third == second))
        __builtin_trap();
    if (second.HeaderLength() != written.size() + (second.IncludesFrameInfo() ? CBZMsgProp::kFrameCommandLength : 0))
        __builtin_trap();
}

void CheckTextBlock(std::span<const std::uint8_t> bytes, bool includesFrameInfo)
{
    CBZMsgProp first;
    if (!first.ParseTextBlock(bytes, includesFrameInfo))
        return;
    if (first.TextLength() > int(bytes.size()))
        __builtin_trap();

    const QByteArray written = first.BuildTextBlock(first.Text());
    CBZMsgProp second;
    if (!second.ParseTextBlock(Span(written), includesFrameInfo))
        __builtin_trap();
    const QByteArray again = second.BuildTextBlock(second.Text());
    if (again != written)
        __builtin_trap();
    CBZMsgProp third;
    if (!third.ParseTextBlock(Span(again), includesFrameInfo) || !(third == second))
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static FuzzApplication application;
    const std::span<const std::uint8_t> bytes(data, size);

    CheckHeader(bytes);
    CheckTextBlock(bytes, false);
    CheckTextBlock(bytes, true);

    CBZMsgProp frame;
    if (frame.ParseFrameCommand(bytes)) {
        const QByteArray written = frame.BuildFrameCommand();
        CBZMsgProp again;
        if (!again.ParseFrameCommand(Span(written)) || again.FrameUpperRow() != frame.FrameUpperRow() ||
            again.FrameLowerRow() != frame.FrameLowerRow())
            __builtin_trap();
    }
    return 0;
}
