// Tags on the marquee: the database, initial values, values and PLC status.
#include <QSaveFile>

#include "base/messageids.h"
#include "base/showmessage.h"
#include "comm/comminterface.h"
#include "tags/tagimage.h"
#include "platform/textprogressctrl.h"

namespace {

// Command numbers given to Exchange; WriteTagDatabase sends the database command once per packet,
// then may send the initial values one.
constexpr quint8 kWriteTagValue = 55;
constexpr quint8 kReadTagValues = 56;
constexpr quint8 kReadPlcStatus = 84;
constexpr quint8 kMonitorRegisters = 85;
constexpr quint8 kWriteInitialValues = 88;
constexpr quint8 kReadTagValueRecords = 89;
constexpr quint8 kWriteTagDatabase = 97;
constexpr quint8 kReadTagDatabase = 98;

constexpr quint32 kTagValuesCapacity = 65535;
constexpr quint32 kPlcStatusCapacity = 16;
constexpr quint32 kRegisterCapacity = 65535;
constexpr quint32 kTagDatabaseCapacity = 512000;
// Below this an initial values image holds no entry.

// Where a packet stands in the tag database image, for the marquee to know
// when the image starts and ends.
constexpr quint8 kFirstPacketKind = 1;
constexpr quint8 kLastPacketKind = 2;

// Kind 1 marks index 0, kind 2 the last index, and 3 a single packet; with 3 packets the kinds run
// 1, 0, 2.
quint8 PacketKind(std::size_t index, std::size_t count)
{
    quint8 kind = index == 0 ? kFirstPacketKind : 0;
    if (index + 1 == count)
        kind = quint8(kind | kLastPacketKind);
    return kind;
}

}  // namespace

bool CCommInterface::WriteTagValue(const QByteArray& request)
{
    return Exchange(kWriteTagValue, request);
}

std::optional<QByteArray> CCommInterface::ReadTagValues(const QByteArray& request)
{
    QByteArray reply;
    if (!Exchange(kReadTagValues, request, kTagValuesCapacity, &reply))
        return std::nullopt;
    return reply;
}

std::optional<quint16> CCommInterface::ReadPlcStatus()
{
    QByteArray reply;
    // A reply under two bytes counts as a failed read, so both bytes read below exist.
    if (!Exchange(kReadPlcStatus, {}, kPlcStatusCapacity, &reply) || reply.size() < 2)
        return std::nullopt;
    // Low byte first: bytes 0x34, 0x12 give 0x1234.
    return quint16(quint8(reply[0]) | quint8(reply[1]) << 8);
}

std::optional<QByteArray> CCommInterface::MonitorRegisters(const QByteArray& request)
{
    QByteArray reply;
    if (!Exchange(kMonitorRegisters, request, kRegisterCapacity, &reply))
        return std::nullopt;
    return reply;
}

bool CCommInterface::WriteInitialValues(const QByteArray& image)
{
    // An image below the smallest size is not sent at all and still counts as written.
    if (image.size() < kSmallestInitialValues)
        return true;
    m_expectedBytes = quint32(image.size());
    return Exchange(kWriteInitialValues, image);
}

std::optional<std::vector<TagValueRecord>> CCommInterface::ReadTagValueRecords(const QByteArray& request,
                                                                               const TagValueWidth& widthOf)
{
    QByteArray reply;
    if (!Exchange(kReadTagValueRecords, request, kTagValuesCapacity, &reply))
        return std::nullopt;
    return ParseTagValueRecords(reply, widthOf);
}

bool CCommInterface::WriteTagDatabase(const std::vector<QByteArray>& packets, const QByteArray& initialValues)
{
    {
        // The hold covers only this block and ends before the initial values are written.
        const BarHold hold(*this);
        if (m_progress) {
            m_progress->SetRange(0, 100);
            m_progress->SetPos(0);
        }
        bool written = true;
        // Stops at the first failed packet; an empty packet list writes nothing and goes straight
        // on to the initial values.
        for (std::size_t i = 0; written && i < packets.size(); ++i) {
            m_connection.m_byImageKind = PacketKind(i, packets.size());
            written = Exchange(kWriteTagDatabase, packets[i]);
            // Percent of packets sent so far: with 3 packets the bar reads 33, 66 and 100.
            if (written)
                SetBarPercent(int((i + 1) * 100 / packets.size()));
        }
        // Cleared whether or not every packet went through, so the kind set in the loop does not
        // stay on the connection after it.
        m_connection.m_byImageKind = 0;
        if (!written) {
            ShowMessage(IDS_ERR_C09_TAGS_NOT_WRITTEN, MessageBoxType::Ok | MessageBoxType::IconError);
            return false;
        }
    }
    ShowStatus(QStringLiteral("Writing tag initial values to Marquee..."));
    // Every packet has gone through by here, so a false now comes from the initial values step and
    // shows no C09 message.
    return WriteInitialValues(initialValues);
}

bool CCommInterface::WriteTagDatabase(const CTagDatabase& tags, CPlcDriverHost& drivers)
{
    const std::optional<std::vector<QByteArray>> packets = CTagImage::BuildTagDatabasePackets(tags, drivers);
    // Packets that cannot be built end the write before anything is sent, with no message from
    // this method.
    if (!packets)
        return false;
    return WriteTagDatabase(*packets, CTagImage::BuildInitialValuesImage(tags));
}

bool CCommInterface::ReadTagDatabase(const QString& path)
{
    QByteArray reply;
    // The file is written only when the exchange succeeded; either failure leads to the same C23
    // message.
    const bool read = Exchange(kReadTagDatabase, {}, kTagDatabaseCapacity, &reply) && WriteReplyFile(path, reply);
    if (!read)
        ShowMessage(IDS_ERR_C23_UNABLE_TO_READ_TAGS, MessageBoxType::Ok | MessageBoxType::IconError);
    return read;
}
