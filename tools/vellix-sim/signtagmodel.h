#pragma once

#include <QAbstractTableModel>

class CVirtualSign;

// The sign's tags and their values now, beside the face; a value typed into
// the value column is set on the sign.
class CSignTagModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { kName, kValue, kColumnCount };

    explicit CSignTagModel(CVirtualSign& sign, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    // The program's tags may have changed: rows follow it; values repaint.
    void Refresh();

private:
    QString ValueText(int row) const;

    CVirtualSign& m_sign;
    int m_rows = 0;
};
