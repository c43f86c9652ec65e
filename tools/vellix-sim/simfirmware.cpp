/*
 * Finds the revision an uploaded firmware image names. IntelHexData joins the payload bytes of all
 * data records when every non-blank line is a well-formed record. Otherwise the raw image is
 * searched. The first match of the marker in the Latin-1 text gives the letter and number.
 */
#include "tools/vellix-sim/simfirmware.h"

#include <QList>
#include <QRegularExpression>

namespace {

constexpr int kDataRecord = 0;

// The data bytes of every data record; none when a line is no record.
std::optional<QByteArray> IntelHexData(const QByteArray& image)
{
    QByteArray data;
    bool any = false;
    for (QByteArray line : image.split('\n')) {
        line = line.trimmed();
        if (line.isEmpty())
            continue;
        if (!line.startsWith(':'))
            return std::nullopt;
        const QByteArray record = QByteArray::fromHex(line.mid(1));
        // A record is a length byte, two address bytes, a type, the data and a checksum, so it
        // must be 5 bytes plus its length; the checksum is not verified.
        if (record.size() < 5 || record.size() != 5 + quint8(record[0]))
            return std::nullopt;
        // Records of other types still count as records but add no data.
        if (record[3] == kDataRecord)
            data += record.mid(4, quint8(record[0]));
        any = true;
    }
    // A file of blank lines only gives none, so its raw bytes are searched instead.
    return any ? std::optional<QByteArray>(data) : std::nullopt;
}

}  // namespace

std::optional<SimFirmwareRevision> SimFirmwareRevisionOf(const QByteArray& image)
{
    const QByteArray data = IntelHexData(image).value_or(image);
    static const QRegularExpression marker(QStringLiteral("REV ([A-Za-z])\\.(\\d{1,3})"));
    const QRegularExpressionMatch match = marker.match(QString::fromLatin1(data));
    if (!match.hasMatch())
        return std::nullopt;
    const int number = match.captured(2).toInt();
    // Three digits can reach 999, which quint8 cannot hold.
    if (number > 255)
        return std::nullopt;
    return SimFirmwareRevision{match.captured(1).at(0).toLatin1(), quint8(number)};
}
