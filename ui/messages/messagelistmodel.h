#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QIcon>
#include <cstdint>

#include "tags/tagdatabase.h"

class CBZMsgList;

// The rows of one message list (messages or power-up messages) in the list's
// own order, with the columns of the main window's lists. Cells are made when
// asked for, so a list of 65000 messages costs nothing until it is seen.
class CMessageListModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    // How a row's icon marks its message.
    enum class RowState {
        Ready,             // power-up message, or a trigger tag the tag database holds
        TriggerTagMissing, // the trigger tag is not (or no longer) in the tag database
    };

    explicit CMessageListModel(bool powerUp, QObject* parent = nullptr);

    bool IsPowerUp() const { return m_powerUp; }
    // The list shown, the tags that name its trigger tags, and the names of the
    // project's marquees and marquee groups. nullptr tags: none are known.
    void SetSource(const CBZMsgList* list, const CTagDatabase* tags);
    void SetGroupNames(QHash<std::uint32_t, QString> groupNames);
    const CBZMsgList* List() const { return m_list; }
    const CTagDatabase& Tags() const { return m_tags ? *m_tags : m_noTags; }
    const QHash<std::uint32_t, QString>& GroupNames() const { return m_groupNames; }

    // The rows follow the list again; with showRows false no row is shown.
    void Reset(bool showRows);
    // The number of the message in a row, -1 for a row that is not there.
    int MessageNumber(int row) const;
    RowState RowStateOf(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    bool m_powerUp;
    const CBZMsgList* m_list = nullptr;
    const CTagDatabase* m_tags = nullptr;
    CTagDatabase m_noTags;
    QHash<std::uint32_t, QString> m_groupNames;
    int m_rows = 0;
    QIcon m_readyIcon;
    QIcon m_missingTagIcon;
};
