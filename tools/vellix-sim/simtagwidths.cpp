#include "tools/vellix-sim/simtagwidths.h"

#include "platform/littleendian.h"

namespace {

constexpr int kHeaderSize = 26;

// Skips a name and its 0 byte; false when the image ends first.
bool SkipName(const QByteArray& image, qsizetype& at)
{
    const qsizetype end = image.indexOf('\0', at);
    if (end < 0)
        return false;
    at = end + 1;
    return true;
}

}  // namespace

std::map<quint16, SimTagWidth> SimTagWidthsOf(const QByteArray& image)
{
    std::map<quint16, SimTagWidth> widths;
    if (image.size() < kHeaderSize || image[0] != 0)
        return widths;
    const int internalTags = U16At(image, 3);
    const int plc1Tags = U16At(image, 5);
    const int plc1MapBytes = quint8(image[7]);
    const int plc2Tags = U16At(image, 8);
    const int plc2MapBytes = quint8(image[10]);
    int entriesLeftInPacket = quint8(image[25]);
    qsizetype at = kHeaderSize;
    for (int tag = 0; tag < internalTags + plc1Tags + plc2Tags; ++tag) {
        while (entriesLeftInPacket == 0) {
            if (at >= image.size())
                return widths;
            entriesLeftInPacket = quint8(image[at++]);
        }
        if (at + 5 > image.size())
            return widths;
        widths[U16At(image, at)] = {quint8(image[at + 3]), quint8(image[at + 4])};
        at += 5;
        if (tag >= internalTags)
            at += tag < internalTags + plc1Tags ? plc1MapBytes : plc2MapBytes;
        if (at > image.size() || !SkipName(image, at))
            return widths;
        --entriesLeftInPacket;
    }
    return widths;
}
