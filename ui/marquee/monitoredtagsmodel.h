#pragma once

#include <QAbstractTableModel>
#include <vector>

#include "comm/monitoredtag.h"

// The rows of the tag monitor: each monitored tag with its last value and
// the time it was read.
class CMonitoredTagsModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { NameColumn, ValueColumn, ReadTimeColumn, ColumnCount };

    using QAbstractTableModel::QAbstractTableModel;

    // The list as the monitor holds it; values of tags still listed stay.
    void SetTags(const std::vector<MonitoredTag>& tags);
    void UpdateValues(const std::vector<MonitoredValue>& values);
    const MonitoredTag* TagAt(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    struct Row {
        MonitoredTag tag;
        QString value;
        QString readTime;
    };
    std::vector<Row> m_rows;
};
