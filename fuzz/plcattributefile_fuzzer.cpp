// Reads arbitrary bytes as a PLC attribute file. Besides memory errors it
// traps when a file that was read does not come back the same after being
// framed again.
#include <QByteArray>
#include <cstddef>
#include <cstdint>

#include "drivers/api/plcattributefile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const std::optional<PlcAttributeFile> file = PlcAttributeFile::Parse(bytes);
    if (!file)
        return 0;
    const std::optional<PlcAttributeFile> again = PlcAttributeFile::Parse(file->Bytes());
    if (!again || again->family != file->family || again->model != file->model || again->version != file->version ||
        again->stem != file->stem || again->body != file->body)
        __builtin_trap();
    return 0;
}
