#pragma once

#include <QDialog>
#include <memory>

#include "ui/project/backupcopy.h"

namespace Ui {
class CBackUpDlg;
}

// The backup copy offered before a project's device type changes.
class CBackUpDlg final : public QDialog {
    Q_OBJECT
public:
    CBackUpDlg(const QString& sourcePath, const QString& productName, QWidget* parent = nullptr);
    ~CBackUpDlg() override;

    const CBackupCopy& Copy() const { return m_copy; }
    // Where Browse asks; the file dialog unless a test puts its own.
    void SetNameAsker(CBackupCopy::NameAsker ask) { m_ask = std::move(ask); }
    void accept() override;

private:
    void ShowNames();

    std::unique_ptr<Ui::CBackUpDlg> m_ui;
    CBackupCopy m_copy;
    CBackupCopy::NameAsker m_ask;
};
