// Arbitrary received bytes as reply and as request frames: never a crash or a
// read past the data; a complete reply encodes back to the bytes it came from,
// and a complete request to a frame that parses to the same request (reserved
// flag bits are not carried).
#include <cstddef>
#include <cstdint>

#include "platform/commframe.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const commframe::ParsedReply reply = commframe::ParseReply(bytes);
    if (reply.state == commframe::ParseState::Complete &&
        commframe::EncodeReply(reply.reply) != bytes.left(reply.consumed))
        __builtin_trap();
    const commframe::ParsedRequest request = commframe::ParseRequest(bytes);
    if (request.state == commframe::ParseState::Complete) {
        const commframe::ParsedRequest again = commframe::ParseRequest(commframe::EncodeRequest(request.request));
        if (again.state != commframe::ParseState::Complete || !(again.request == request.request))
            __builtin_trap();
    }
    return 0;
}
