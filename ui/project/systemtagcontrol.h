#pragma once

#include <QAbstractListModel>
#include <QWidget>
#include <vector>

#include "project/projectattributes.h"

class CAttributesEdit;
class QComboBox;
class QPushButton;

// The tags a system tag may name: the first row stands for no tag, then the
// snapshot's tags whose data type the role's object type accepts.
class CSystemTagModel final : public QAbstractListModel {
public:
    CSystemTagModel(const CAttributesEdit& edit, AttributeTag role, QObject* parent = nullptr);

    void Reload();
    int RowOfIndex(std::uint32_t tagIndex) const;
    std::uint32_t IndexAt(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    const CAttributesEdit& m_edit;
    AttributeTag m_role;
    std::vector<int> m_positions;
};

// One system tag of the "Project Attributes" pages: a list of the project's
// tags and "Add New Tag..." for an internal tag made on the spot.
class CSystemTagControl final : public QWidget {
    Q_OBJECT
public:
    explicit CSystemTagControl(QWidget* parent = nullptr);

    // label names the role in the add dialog ("Year Tag").
    void Attach(CAttributesEdit& edit, AttributeTag role, const QString& label);
    // Takes the snapshot's tags again and shows the role's tag.
    void Reload();
    void SelectTag(std::uint32_t tagIndex);
    std::uint32_t SelectedTag() const;
    QComboBox* List() const { return m_list; }
    void AddNewTag();

signals:
    // A tag was added to the snapshot: the other lists may offer it too.
    void tagAdded();

private:
    QComboBox* m_list;
    QPushButton* m_add;
    CAttributesEdit* m_edit = nullptr;
    CSystemTagModel* m_model = nullptr;
    AttributeTag m_role = AttributeTag::YEAR;
    QString m_label;
};
