/*
 * Turns the field texts of message rows into numbers, conditions and marquee identifiers, and
 * checks whether a body fits the stored limits. The number parsers share ParseDecimalNumber, which
 * accepts only plain decimal digits with an optional leading sign. Condition texts are matched
 * against the loaded message strings, and marquee names go through a case-folded index that is
 * built once.
 */
#include "messages/messagefieldtext.h"

#include "base/showmessage.h"
#include "messages/bzmsg.h"
#include "messages/messagetype.h"

namespace {

std::optional<long long> ParseDecimalNumber(const QString& text)
{
    const QString trimmed = text.trimmed();
    // A limit of twelve characters keeps any accepted text within long long and turns long input
    // away before conversion.
    if (trimmed.isEmpty() || trimmed.size() > 12)
        return std::nullopt;
    for (qsizetype i = 0; i < trimmed.size(); ++i) {
        const QChar c = trimmed[i];
        // Letters, inner spaces, "0x" and exponents are refused; a lone "+" passes here, but
        // toLongLong then rejects it.
        if (!(c >= QLatin1Char('0') && c <= QLatin1Char('9')) && !(i == 0 && (c == QLatin1Char('-') || c == QLatin1Char('+'))))
            return std::nullopt;
    }
    bool ok = false;
    const long long value = trimmed.toLongLong(&ok, 10);
    return ok ? std::optional<long long>(value) : std::nullopt;
}

}  // namespace

bool IsAllowedMessageNumber(long long number, bool powerUp)
{
    // Zero and negative numbers are never allowed.
    return number >= 1 && number <= (powerUp ? kMaxPowerUpMessageNumber : kMaxMessageNumber);
}

std::optional<std::uint16_t> ParseMessageNumber(const QString& text, bool powerUp)
{
    const std::optional<long long> number = ParseDecimalNumber(text);
    if (!number || !IsAllowedMessageNumber(*number, powerUp))
        return std::nullopt;
    return std::uint16_t(*number);
}

std::optional<std::uint8_t> ParseDiscreteConditionText(const QString& text)
{
    const QStringView trimmed = QStringView(text).trimmed();
    if (trimmed.compare(QLatin1String(LoadMessageString(IDS_COND_ON)), Qt::CaseInsensitive) == 0)
        return 1;
    if (trimmed.compare(QLatin1String(LoadMessageString(IDS_COND_OFF)), Qt::CaseInsensitive) == 0)
        return 0;
    return std::nullopt;
}

std::optional<std::uint32_t> ParseDisplayConditionText(const QString& text)
{
    static constexpr int kTexts[] = {IDS_COND_IN_RANGE,  IDS_COND_OUT_OF_RANGE,   IDS_COND_EQUAL,
                                     IDS_COND_NOT_EQUAL, IDS_COND_GREATER_THAN, IDS_COND_LESS_THAN};
    const QStringView trimmed = QStringView(text).trimmed();
    // kTexts is indexed by the condition value itself, so its order must follow the COND_ values
    // from COND_IN_RANGE onward.
    for (std::uint32_t condition = COND_IN_RANGE; condition <= COND_LESS_THAN; ++condition)
        if (trimmed.compare(QLatin1String(LoadMessageString(kTexts[condition])), Qt::CaseInsensitive) == 0)
            return condition;
    return std::nullopt;
}

QString DisplayConditionTextQuiet(std::uint32_t condition)
{
    return condition <= COND_LESS_THAN ? DisplayConditionText(condition) : QString();
}

std::optional<int> ParseBoundedDecimal(const QString& text, int low, int high)
{
    const std::optional<long long> number = ParseDecimalNumber(text);
    if (!number || *number < low || *number > high)
        return std::nullopt;
    return int(*number);
}

QString BodyLengthProblem(const TextBody& body)
{
    if (body.size() > kMaxBodyBytes)
        return MessageText(IDS_MESSAGE_LENGTH_EXCEEDS_200, int(body.size()));
    for (const BodyItem& item : SplitBody(body)) {
        // Data items shorter than the 4 framing bytes are passed over.
        if (item.kind != BodyItem::Data || item.length < 4)
            continue;
        const auto code = std::uint8_t(body[item.position + 2]);
        // ESC, count, code, the characters, and their closing 0.
        const int characters = int(item.length) - 4;
        // A printer-string item of 46 bytes holds 42 characters and is refused when that count
        // exceeds kMaxPrinterSlaveCharacters; only the first problem found is returned.
        if ((code == CODE_PRINTER_STRING || code == CODE_SLAVE_STRING) && characters > kMaxPrinterSlaveCharacters)
            return MessageText(IDS_PRINTER_SLAVE_STRING_EXCEEDS_40, characters);
    }
    return {};
}

CMarqueeGroupNameIndex::CMarqueeGroupNameIndex(const QHash<std::uint32_t, QString>& names)
{
    for (auto it = names.cbegin(); it != names.cend(); ++it)
        m_byName.insert(it.value().trimmed().toCaseFolded(), it.key());
}

std::uint32_t CMarqueeGroupNameIndex::IdentifierOf(const QString& name) const
{
    return m_byName.value(name.trimmed().toCaseFolded(), 0);
}
