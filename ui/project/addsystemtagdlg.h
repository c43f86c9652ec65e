#pragma once

#include <QDialog>
#include <cstdint>
#include <memory>

class CAttributesEdit;
namespace Ui {
class CAddSystemTagDlg;
}

// Adds an internal tag for a system tag of the attributes to the sheet's tag
// snapshot, by the tag editor's rules for names and indexes; the data types
// offered are those the role accepts.
class CAddSystemTagDlg final : public QDialog {
    Q_OBJECT
public:
    CAddSystemTagDlg(CAttributesEdit& edit, int objectType, const QString& roleLabel, QWidget* parent = nullptr);
    ~CAddSystemTagDlg() override;

    void SetName(const QString& name);
    std::uint32_t AddedIndex() const { return m_addedIndex; }
    void accept() override;

private:
    std::unique_ptr<Ui::CAddSystemTagDlg> m_ui;
    CAttributesEdit& m_edit;
    std::uint32_t m_addedIndex = 0;
};
