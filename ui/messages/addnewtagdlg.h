#pragma once

#include <QDialog>
#include <cstdint>
#include <memory>

class CCorvelMarqueeApp;
namespace Ui {
class CAddNewTagDlg;
}

// Adds one internal tag to the project's tag database from another editor,
// by the tag editor's rules for names and indexes.
class CAddNewTagDlg final : public QDialog {
    Q_OBJECT
public:
    explicit CAddNewTagDlg(CCorvelMarqueeApp& app, QWidget* parent = nullptr);
    ~CAddNewTagDlg() override;

    void SetName(const QString& name);
    // Row of the data type list (the types a message trigger accepts).
    void SetDataTypeRow(int row);
    std::uint32_t AddedIndex() const { return m_addedIndex; }
    void accept() override;

private:
    std::unique_ptr<Ui::CAddNewTagDlg> m_ui;
    CCorvelMarqueeApp& m_app;
    std::uint32_t m_addedIndex = 0;
};
