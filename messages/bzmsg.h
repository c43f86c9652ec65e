#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "messages/bzmsgprop.h"
#include "messages/messagetype.h"
#include "tags/tagdatatype.h"

class CBZMsg;
class CPanel;
class CTagDatabase;

// Quorra and Ondrel marquees address a named marquee or marquee group; the
// others a slave group and unit.
bool UsesNetworkAddressing(const CPanel& panel, std::uint8_t deviceType);

// Numbers the editor gives messages of each kind; power-up messages travel as
// number + 65000.
inline constexpr std::uint16_t kMaxMessageNumber = 65000;
inline constexpr std::uint16_t kMaxPowerUpMessageNumber = 500;
inline constexpr std::uint16_t kPowerUpNumberOffset = 65000;
inline constexpr std::uint16_t kMaxUnitNumber = 4095;

// What a message record needs from outside the message itself.
struct MessageRecordContext {
    // Quorra and Ondrel marquees address a named marquee group instead of a group and unit.
    bool networkAddressing = false;
    // The trigger tag's data type as the tag database reports it.
    TAG_DATA_TYPE triggerDataType = DISCRETE;

    // The type comes from the tag database; for a trigger tag it does not
    // hold, from the record the message was read from, so that saving keeps
    // that record's condition, type and limits.
    static MessageRecordContext For(const CBZMsg& message, const CTagDatabase& tags, bool networkAddressing);
};

// The trigger tag and its data type as a record read into a message named
// them. Bookkeeping of where a message came from, not part of what it says:
// it never makes two messages differ.
class CRecordedTrigger {
public:
    CRecordedTrigger() = default;
    CRecordedTrigger(std::uint16_t tagIndex, TAG_DATA_TYPE dataType) : m_known(true), m_tagIndex(tagIndex), m_dataType(dataType) {}
    bool operator==(const CRecordedTrigger&) const { return true; }

    // The recorded type while the message still names the recorded tag.
    std::optional<TAG_DATA_TYPE> DataTypeFor(std::uint32_t triggerTag) const
    {
        if (!m_known || triggerTag != m_tagIndex)
            return std::nullopt;
        return m_dataType;
    }
    bool Known() const { return m_known; }
    std::uint16_t TagIndex() const { return m_tagIndex; }
    TAG_DATA_TYPE DataType() const { return m_dataType; }

private:
    bool m_known = false;
    std::uint16_t m_tagIndex = 0;
    TAG_DATA_TYPE m_dataType = DISCRETE;
};

// One message: what the sign shows (active and inactive text), when (a
// condition on a trigger tag, or at power-up), and where else it goes.
class CBZMsg {
public:
    CBZMsg() = default;
    CBZMsg(const CBZMsg&) = default;
    CBZMsg(CBZMsg&&) = default;
    CBZMsg& operator=(const CBZMsg&) = default;
    CBZMsg& operator=(CBZMsg&&) = default;
    virtual ~CBZMsg() = default;
    bool operator==(const CBZMsg&) const = default;

    // The bytes of a limit that matter for a trigger tag of this type.
    static int LimitWidth(TAG_DATA_TYPE triggerDataType);

    QString NumberText() const { return QString::number(number); }
    QString TypeText() const { return MessageTypeName(type); }
    // false, and the type unchanged, for a name that is not one of the four.
    bool SetTypeFromText(const QString& text);
    // "On"/"Off" for a discrete trigger tag, else the display condition's text.
    QString ConditionText(TAG_DATA_TYPE triggerDataType) const;
    QString SlaveGroupText() const { return QStringLiteral("%1").arg(slaveGroup, 2, 10, QLatin1Char('0')); }
    QString UnitText() const { return QStringLiteral("%1").arg(unit, 4, 10, QLatin1Char('0')); }
    // The name of the marquee or marquee group whose identifier is the
    // message's, from the project's groups; empty when none has it.
    QString MarqueeGroupText(const QHash<std::uint32_t, QString>& groupNames) const
    {
        return groupNames.value(marqueeGroup);
    }
    bool SetLogFromText(const QString& text);
    bool SetPrintFromText(const QString& text);
    bool SetMatchFrameLineFromText(const QString& text);
    bool SetAllowInactiveTextFromText(const QString& text);
    bool IsPowerUp() const { return type == MSG_TYPE_POWER_UP; }
    // Units above 4095 are refused with ERR_MSG_PROP_05.
    bool SetUnitNumber(int unitNumber);

    // Tag indexes of the data commands embedded in a text block, in body order.
    static std::vector<std::uint32_t> EmbeddedTagIndexes(const CBZMsgProp& text);
    // The tag cross-reference lines this message contributes for the tag:
    // its trigger, then each embedded use in the active and inactive text.
    QStringList CrossReferenceLines(std::uint32_t tagIndex) const;

    // The message's byte record: for the marquee the bodies have their
    // reserved positions expanded, for the file they stay as held. None when a
    // text block is too long for its one length byte.
    std::optional<QByteArray> BuildRecord(bool forMarquee, const MessageRecordContext& context) const;
    // The text block that keeps BuildRecord from making a record, with the
    // bytes it takes; none when every block of the record fits.
    struct OversizedTextBlock {
        bool inactive = false;
        int bytes = 0;
        // As the user knows the block: "Active Text" or "InActive Text".
        const char* Name() const { return inactive ? "InActive Text" : "Active Text"; }
    };
    std::optional<OversizedTextBlock> FindOversizedTextBlock(bool forMarquee) const;
    // Most bytes a text block of a record can take: its length is one byte.
    static constexpr int kMaxTextBlockBytes = 0xFF;
    // Fills the message from a record without its 3 length bytes; false, and
    // the message unchanged, when the bytes end early or do not hold a record.
    bool ParseRecord(std::span<const std::uint8_t> bytes);

    CBZMsgProp activeText;
    CBZMsgProp inactiveText;
    std::uint16_t number = 1;
    std::uint32_t triggerTag = 0;
    std::uint8_t discreteCondition = 1;
    std::uint32_t displayCondition = COND_OUT_OF_RANGE;
    std::array<std::uint8_t, 4> lowLimit{};
    std::array<std::uint8_t, 4> highLimit{};
    bool log = false;
    bool print = false;
    std::uint32_t type = MSG_TYPE_EVENT;
    std::uint16_t slaveGroup = 0;
    std::uint16_t unit = 0;
    bool sendToSlave = true;
    bool matchFrameLine = true;
    bool allowInactiveText = true;
    std::uint32_t marqueeGroup = 0;
    // Set by ParseRecord; a trigger tag chosen afterwards takes its type from the tag database.
    CRecordedTrigger recordedTrigger;
};
