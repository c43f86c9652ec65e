// The PLC attributes on the marquee, one file per PLC.
#include <QFile>

#include "base/messageids.h"
#include "base/showmessage.h"
#include "comm/comminterface.h"
#include "comm/plcattributesimage.h"

namespace {

constexpr quint8 kWritePlcAttributes = 91;
constexpr quint8 kReadPlcAttributes = 92;
// This is the largest reply accepted for the attributes of one PLC.
constexpr quint32 kPlcAttributesCapacity = 300000;

}  // namespace

bool CCommInterface::WritePlcAttributes(int plc, const QString& attributesFile)
{
    QFile file(attributesFile);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // A file that cannot be opened, or whose contents cannot be made into an image, returns false
    // without sending anything and without a box.
    const std::optional<QByteArray> image = plcattributesimage::ForWrite(file.readAll());
    if (!image)
        return false;
    // The PLC number is set only for this command and is reset to 0 afterwards, even when the
    // write fails.
    m_connection.SetPlcNum(plc);
    const bool written = WriteChecksummedImage(kWritePlcAttributes, *image, quint32(image->size()));
    m_connection.SetPlcNum(0);
    return written;
}

bool CCommInterface::ReadPlcAttributes(int plc, const QString& path)
{
    m_connection.SetPlcNum(plc);
    QByteArray reply;
    const bool received = Exchange(kReadPlcAttributes, {}, kPlcAttributesCapacity, &reply);
    m_connection.SetPlcNum(0);
    // The driver ID comes from the information ReadMarqueeInfo last remembered. Without that
    // information, {0, 0} is used.
    const std::optional<MarqueeInfo> info = MarqueeInfo::LastRead();
    const std::array<quint8, 2> driverId = info ? info->PlcDriverId(plc) : std::array<quint8, 2>{0, 0};
    std::optional<QByteArray> image;
    // The reply is converted only when the exchange succeeded.
    if (received)
        image = plcattributesimage::FromReply(reply, driverId);
    if (image && WriteReplyFile(path, *image))
        return true;
    // A failed exchange, conversion or file write all show the same box. Any plc other than 2 gets
    // the PLC1 text.
    ShowMessage(plc == 2 ? IDS_ERR_C19_UNABLE_TO_READ_PLC2_ATTRIBUTES : IDS_ERR_C18_UNABLE_TO_READ_PLC1_ATTRIBUTES,
                MessageBoxType::Ok | MessageBoxType::IconError);
    return false;
}
