/*
 * Converts sign values between a tag's stored bytes, its data type and text typed by a user.
 * Integer and BCD encoding and decoding go through CValueTypeUtilities as a 32-bit word. This
 * layer adds the sign extension of signed types, float bit casts and the single byte of the
 * discrete type. It also brings fractional, huge and non-finite floats to whole numbers.
 */
#include "tools/vellix-sim/signvalue.h"

#include <bit>
#include <cmath>
#include <limits>
#include <span>

#include "tags/tagdatatype.h"
#include "tags/valuetypeutilities.h"

namespace {

bool IsNumeric(std::uint8_t dataType)
{
    // Types numbered above FLOATING_PT_32 in TAG_DATA_TYPE count as not numeric.
    return dataType <= FLOATING_PT_32;
}

std::int64_t Extend(std::uint8_t dataType, std::uint32_t word)
{
    // Signed types take their sign from their top bit, so SIGNED_INT_8 with word 0xFF becomes -1;
    // every other type stays non-negative.
    switch (dataType) {
    case SIGNED_INT_8:
        return std::int8_t(word & 0xFF);
    case SIGNED_INT_16:
        return std::int16_t(word & 0xFFFF);
    case SIGNED_INT_32:
        return std::int32_t(word);
    default:
        return std::int64_t(word);
    }
}

}  // namespace

std::int64_t SignValue::AsWhole() const
{
    if (!isFloat)
        return whole;
    // NaN and infinities become 0.
    if (!std::isfinite(real))
        return 0;
    // After truncation the value is clamped to ±9e18, inside int64's range, so the cast cannot
    // overflow: -2.7 becomes -2, and 1e30 becomes 9000000000000000000.
    constexpr double kLimit = 9.0e18;
    return std::int64_t(std::fmax(-kLimit, std::fmin(kLimit, std::trunc(real))));
}

bool SignValue::operator==(const SignValue& other) const
{
    if (isFloat != other.isFloat)
        return false;
    // A whole and a float are never equal, even with the same number; two NaNs count as equal.
    return isFloat ? (real == other.real || (std::isnan(real) && std::isnan(other.real))) : whole == other.whole;
}

SignValue SignValueFromBytes(std::uint8_t dataType, const QByteArray& bytes)
{
    if (!IsNumeric(dataType))
        return {};
    // At most four bytes are read, and fewer are passed on as they are.
    const std::span<const std::uint8_t> data(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                             std::size_t(std::min<qsizetype>(bytes.size(), 4)));
    if (dataType == DISCRETE)
        return SignValue::Whole(!data.empty() && data[0] != 0 ? 1 : 0);
    const std::uint32_t word = CValueTypeUtilities(TAG_DATA_TYPE(dataType)).BytesToValue(data);
    if (dataType == FLOATING_PT_32)
        return SignValue::Real(double(std::bit_cast<float>(word)));
    return SignValue::Whole(Extend(dataType, word));
}

QByteArray SignValueToBytes(std::uint8_t dataType, int width, const SignValue& value)
{
    // A tag that is not numeric gets zero bytes of its width, at least one.
    if (!IsNumeric(dataType))
        return QByteArray(std::max(width, 1), '\0');
    if (dataType == DISCRETE)
        return QByteArray(1, value.IsTrue() ? '\1' : '\0');
    std::uint32_t word = 0;
    if (dataType == FLOATING_PT_32)
        word = std::bit_cast<std::uint32_t>(float(value.AsReal()));
    else
        word = std::uint32_t(value.AsWhole());
    ValueBytes image{};
    const CValueTypeUtilities utilities{TAG_DATA_TYPE(dataType)};
    utilities.ValueToBytes(word, image);
    // Width 0 falls back to the type's own width; either way only the first 1 to 4 bytes of the
    // image are kept.
    const int size = std::clamp(width > 0 ? width : int(utilities.Width()), 1, 4);
    return QByteArray(reinterpret_cast<const char*>(image.data()), size);
}

bool SignValueFromText(std::uint8_t dataType, const QString& text, SignValue& value)
{
    const QString trimmed = text.trimmed();
    if (dataType == DISCRETE) {
        // Discrete takes 1 or ON and 0 or OFF, with ON and OFF in any case; anything else is
        // refused.
        if (trimmed == QLatin1String("1") || trimmed.compare(QLatin1String("ON"), Qt::CaseInsensitive) == 0)
            value = SignValue::Whole(1);
        else if (trimmed == QLatin1String("0") || trimmed.compare(QLatin1String("OFF"), Qt::CaseInsensitive) == 0)
            value = SignValue::Whole(0);
        else
            return false;
        return true;
    }
    if (!IsNumeric(dataType))
        return false;
    const CValueTypeUtilities utilities{TAG_DATA_TYPE(dataType)};
    std::uint32_t word = 0;
    // Other numeric types are parsed by the type's own rules into a 32-bit word, then decoded the
    // way SignValueFromBytes decodes one.
    if (utilities.TextToValue(trimmed, word) != PARSE_VALID)
        return false;
    value = dataType == FLOATING_PT_32 ? SignValue::Real(double(std::bit_cast<float>(word)))
                                       : SignValue::Whole(Extend(dataType, word));
    return true;
}
