#pragma once

#include <QDialog>
#include <memory>
#include <vector>

namespace Ui {
class CImportControlLogixTagsDialog;
}

// The Logix tag export to read and the ControlLogix PLC (its station in the
// communication set-up) the tags are addressed on.
class CImportControlLogixTagsDialog final : public QDialog {
    Q_OBJECT
public:
    CImportControlLogixTagsDialog(const std::vector<std::int32_t>& plcIds, QWidget* parent = nullptr);
    ~CImportControlLogixTagsDialog() override;

    QString FileName() const;
    void SetFileName(const QString& path);
    int PlcId() const;

    // Refuses a file that is not there (M19), else closes.
    void accept() override;

private:
    std::unique_ptr<Ui::CImportControlLogixTagsDialog> m_ui;
};
