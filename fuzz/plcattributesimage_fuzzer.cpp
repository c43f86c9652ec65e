// Builds the PLC attributes file from arbitrary bytes as the reply to
// command 92, then takes the body out of it again as the conversion into a
// project does. Besides memory errors it traps when the file does not hold the
// driver id, the zero header and the reply without its checksum, or when the
// body taken out is not the reply's body.
#include <QByteArray>
#include <cstddef>
#include <cstdint>

#include "comm/downloadedproject.h"
#include "comm/plcattributesimage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Short inputs are stretched so that the long form is reached too.
    QByteArray reply(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    if (size > 0 && (data[0] & 0x80) != 0)
        reply.append(QByteArray(plcattributesimage::kLongReply, char(data[0])));
    const auto file = plcattributesimage::FromReply(reply, {0x21, 0x01});
    if (!file)
        return 0;
    const int header = plcattributesimage::kHeaderSize;
    if (file->size() != header + reply.size() - plcattributesimage::kChecksumSize)
        __builtin_trap();
    if (quint8(file->at(0)) != 0x21 || quint8(file->at(1)) != 0x01 || file->mid(2, header - 2) != QByteArray(header - 2, '\0'))
        __builtin_trap();
    const int lengthBytes = reply.size() < plcattributesimage::kLongReply ? 2 : 6;
    const QByteArray body = reply.mid(lengthBytes, reply.size() - plcattributesimage::kChecksumSize - lengthBytes);
    if (file->mid(header + lengthBytes) != body)
        __builtin_trap();
    // A short length of 0 reads as the long form; only real images are compared.
    const std::optional<QByteArray> taken = ReadBackAttributeBody(*file);
    const bool zeroLength = file->at(header) == 0 && file->at(header + 1) == 0;
    if (!zeroLength && lengthBytes == 2 && taken != body)
        __builtin_trap();
    if (lengthBytes == 6 && taken != body)
        __builtin_trap();
    return 0;
}
