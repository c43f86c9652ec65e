#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class CDlgDuplicateTags;
}

// Asks how many copies of a tag to make.
class CDlgDuplicateTags final : public QDialog {
    Q_OBJECT
public:
    explicit CDlgDuplicateTags(QWidget* parent = nullptr);
    ~CDlgDuplicateTags() override;
    int Count() const;
    void SetCount(int count);

private:
    std::unique_ptr<Ui::CDlgDuplicateTags> m_ui;
};
