#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

#include "messages/bzmsg.h"
#include "messages/messagefieldtext.h"

class CTagDatabase;

// The columns of one row of a message file: ordinary messages have 100 (99
// under network addressing, where one marquee group name stands for the
// slave group and unit), power-up messages 49 (48).
struct MessageRowLayout {
    static MessageRowLayout For(bool powerUp, bool networkAddressing);

    bool powerUp = false;
    bool networkAddressing = false;
    int number = 0;
    int revision = 1;
    int tagName = -1;
    int condition = -1;
    int lowValue = -1;
    int highValue = -1;
    int type = -1;
    int log = -1;
    int print = -1;
    int sendToSlave = -1;
    int slaveGroup = -1;
    int unit = -1;
    int groupName = -1;
    int matchFrameLine = -1;
    int allowInactiveText = -1;
    int activeBlock = -1;
    int inactiveBlock = -1;
    int activeEmbedded = -1;
    int inactiveEmbedded = -1;
    int count = 0;

    // A text block's columns: the text and its 14 properties.
    static constexpr int kBlockColumns = 15;
    // Seven for each of the four embedded data entries.
    static constexpr int kEmbeddedColumns = 28;

    QStringList Headers() const;
};

// Turns messages into rows of cell texts and rows back into messages, as the
// CSV file, the spreadsheet and the text on the system clipboard hold them.
class CMessageRowCodec {
public:
    // groupNames: identifier to name of the project's marquees and marquee groups.
    CMessageRowCodec(const CTagDatabase& tags, const QHash<std::uint32_t, QString>& groupNames, bool networkAddressing,
                     bool powerUp);

    const MessageRowLayout& Layout() const { return m_layout; }
    QStringList Headers() const { return m_layout.Headers(); }
    QStringList Row(const CBZMsg& message) const;

    // What became of one row.
    struct ReadResult {
        std::optional<CBZMsg> message;
        // The number cell as it stands, for the report.
        QString numberText;
        // Why the row was refused: the report's reason text.
        QString reason;
    };
    ReadResult Read(const QStringList& cells) const;

    // A header row, not a message: its first cell is not a number.
    static bool IsHeaderRow(const QStringList& cells);

private:
    // The layout a row was written in: its revision cell names it.
    const MessageRowLayout& LayoutOf(const QStringList& cells) const;
    static void AppendBlock(QStringList& row, const CBZMsgProp& block, const QString& text);
    QString ReadBlock(const QStringList& cells, const QStringList& headers, int blockColumn, int embeddedColumn,
                      const QString& numberText, CBZMsgProp& block) const;
    QString ReadTrigger(const QStringList& cells, const MessageRowLayout& layout, const QString& numberText,
                        CBZMsg& message) const;
    QString ReadDestination(const QStringList& cells, const MessageRowLayout& layout, CBZMsg& message) const;

    const CTagDatabase& m_tags;
    QHash<std::uint32_t, QString> m_groupNames;
    CMarqueeGroupNameIndex m_groupIndex;
    MessageRowLayout m_layout;
    MessageRowLayout m_otherLayout;
    QStringList m_headers;
    QStringList m_otherHeaders;
};
