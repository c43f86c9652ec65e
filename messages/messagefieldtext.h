#pragma once

#include <QHash>
#include <QString>
#include <cstdint>
#include <optional>

#include "messages/textbody.h"
#include "tags/tagdatatype.h"

class CMarqueeGroups;

// Texts of a message's fields as files and pasted rows carry them, read back
// into values without showing anything: the importer reports what it refuses.

// The trimmed decimal number of a message of the kind, when the editor allows
// it (1 to 65000, power-up 1 to 500); numbers past the limit are ERR_MSG_02's.
std::optional<std::uint16_t> ParseMessageNumber(const QString& text, bool powerUp);
bool IsAllowedMessageNumber(long long number, bool powerUp);

// "On"/"Off" for a discrete trigger tag: 1 or 0. Trimmed, without regard to case.
std::optional<std::uint8_t> ParseDiscreteConditionText(const QString& text);
// One of the six condition texts ("In Range" ... "Less Than"). Trimmed, without regard to case.
std::optional<std::uint32_t> ParseDisplayConditionText(const QString& text);
// The condition's text without the box an unknown condition shows: empty then.
QString DisplayConditionTextQuiet(std::uint32_t condition);

// A trimmed decimal number within [low, high].
std::optional<int> ParseBoundedDecimal(const QString& text, int low, int high);

// Why a body cannot be stored, empty when it can: longer than 200 bytes, or
// with a printer or slave string longer than 40 characters. The texts are
// those the message editor shows on apply.
QString BodyLengthProblem(const TextBody& body);

// A marquee or marquee group by its name, trimmed and without regard to case;
// built once for a whole import.
class CMarqueeGroupNameIndex {
public:
    explicit CMarqueeGroupNameIndex(const QHash<std::uint32_t, QString>& names);
    // 0, the identifier no entry has, when no entry has the name.
    std::uint32_t IdentifierOf(const QString& name) const;

private:
    QHash<QString, std::uint32_t> m_byName;
};
