/*
 * Turns the text a user typed for a monitored tag into a write request and sends it. ValueImage
 * converts the text to bytes by the tag's type, showing an error and yielding nothing when it
 * cannot. BuildTagValueWrite prefixes the one-value marker and the big-endian index, and
 * WriteTagValueText sends only a request that was built.
 */
#include "comm/tagvaluewrite.h"

#include <algorithm>

#include "base/messageids.h"
#include "base/showmessage.h"
#include "comm/comminterface.h"
#include "platform/bigendian.h"
#include "tags/valuetypeutilities.h"

namespace {

constexpr char kWriteOneValue = 1;

std::optional<QByteArray> ValueImage(const MonitoredTag& tag, const QString& text)
{
    if (tag.IsString()) {
        // A character the marquee cannot show is no value either.
        const bool latin1 = std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() <= 0xFF; });
        if (!latin1) {
            ShowMessage(IDS_VALUE_NOT_WITHIN_RANGE, MessageBoxType::Ok | MessageBoxType::IconError);
            return std::nullopt;
        }
        // The limit counts characters, so a string of exactly tag.length characters passes and is
        // sent as tag.length + 1 bytes with its terminating 0.
        if (text.size() > tag.length) {
            ShowMessage(IDS_STRING_LENGTH_EXCEEDED, MessageBoxType::Ok | MessageBoxType::IconError,
                        QString::number(tag.length));
            return std::nullopt;
        }
        return text.toLatin1() + '\0';
    }
    // A NOTHING tag has no value bytes, so the request is just the marker and the index.
    if (tag.dataType == NOTHING)
        return QByteArray();
    const CValueTypeUtilities utilities(tag.dataType);
    std::uint32_t value = 0;
    ::ValueBytes bytes{};
    if (utilities.TextToValue(text.trimmed(), value) != PARSE_VALID || !utilities.ValueToBytes(value, bytes)) {
        ShowMessage(IDS_VALUE_NOT_WITHIN_RANGE, MessageBoxType::Ok | MessageBoxType::IconError);
        return std::nullopt;
    }
    // Only the first tag.ValueWidth() bytes of the converted value go into the request.
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), tag.ValueWidth());
}

}  // namespace

std::optional<QByteArray> BuildTagValueWrite(const MonitoredTag& tag, const QString& text)
{
    const std::optional<QByteArray> value = ValueImage(tag, text);
    if (!value)
        return std::nullopt;
    QByteArray request(1, kWriteOneValue);
    AppendBE16(request, tag.index);
    return request + *value;
}

bool WriteTagValueText(CCommInterface& comm, const MonitoredTag& tag, const QString& text)
{
    const std::optional<QByteArray> request = BuildTagValueWrite(tag, text);
    return request && comm.WriteTagValue(*request);
}
