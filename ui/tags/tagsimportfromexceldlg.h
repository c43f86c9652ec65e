#pragma once

#include <QDialog>
#include <QStringList>
#include <array>
#include <memory>

#include "tags/taglistimport.h"

class QComboBox;
namespace Ui {
class CTagsImportFromExcelDlg;
}

// Which column of a CSV file or a spreadsheet gives each field of a tag, and
// whether only the addresses of tags already there are taken. Opens with the
// columns found by their titles.
class CTagsImportFromExcelDlg final : public QDialog {
    Q_OBJECT
public:
    CTagsImportFromExcelDlg(const QString& fileName, const TagTable& table, QWidget* parent = nullptr);
    ~CTagsImportFromExcelDlg() override;

    TagImportMapping Mapping() const;
    void SetMapping(const TagImportMapping& mapping);
    QComboBox& FieldCombo(TagListColumn field) const;

    // Refuses a mapping without a name column (numbered message), else closes.
    void accept() override;

    // "Column B: TAG DATATYPE", or "Column B" for an untitled column.
    static QString ColumnText(int column, const QString& title);

private:
    void FillCombos();
    void ShowRowCount();

    std::unique_ptr<Ui::CTagsImportFromExcelDlg> m_ui;
    const TagTable& m_table;
    std::array<QComboBox*, kTagListColumnCount> m_combos{};
};
