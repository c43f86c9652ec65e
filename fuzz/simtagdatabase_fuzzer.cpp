// Arbitrary bytes as the simulator's stored tag database image (97) and tag
// initial values block (88), read back as command 98 answers them. Besides
// memory errors and hangs it traps when the reply disagrees with the walk:
// an answer for an image that cannot be walked, counts other than the
// image's header, or widths for more tags than the image holds.
//
// Input: LE16 length of the image, the image, then the initial values block.
#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "tools/vellix-sim/simtagdatabase.h"
#include "tools/vellix-sim/simtagdatabasereply.h"
#include "tools/vellix-sim/simtagwidths.h"

namespace {

constexpr qsizetype kCountBytes = 12;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const QByteArray input(reinterpret_cast<const char*>(data + 2), qsizetype(size - 2));
    const qsizetype imageSize = data[0] | (data[1] << 8);
    const QByteArray image = input.left(imageSize);
    const QByteArray initialValues = input.mid(image.size());

    const std::optional<SimTagDatabase> database = SimTagDatabase::Parse(image);
    const std::optional<QByteArray> reply = SimTagDatabaseReply(image, initialValues);
    if (database.has_value() != reply.has_value())
        __builtin_trap();
    if (!reply)
        return 0;
    const QByteArray counts = image.isEmpty() ? QByteArray(kCountBytes, '\0') : image.mid(1, kCountBytes);
    if (reply->left(kCountBytes) != counts)
        __builtin_trap();
    if (SimTagWidthsOf(image).size() > database->entries.size())
        __builtin_trap();
    return 0;
}
