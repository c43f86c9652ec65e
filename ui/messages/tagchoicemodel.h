#pragma once

#include <QAbstractListModel>
#include <functional>
#include <vector>

#include "tags/taglist.h"

class CTagDatabase;

// The tags a combo box offers, as a model over the tag database (a project
// can hold 30 000): the names of the tags a filter accepts, in database order,
// with the tag index as the item's user data.
class CTagChoiceModel final : public QAbstractListModel {
    Q_OBJECT
public:
    using Filter = std::function<bool(const CTagList&)>;

    CTagChoiceModel(const CTagDatabase& tags, Filter filter, QObject* parent = nullptr);

    // Takes the database's tags again (after a tag was added).
    void Reload();
    int RowOfIndex(std::uint32_t tagIndex) const;
    std::uint32_t IndexAt(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    const CTagDatabase& m_tags;
    Filter m_filter;
    std::vector<int> m_positions;
};
