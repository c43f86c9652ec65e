#pragma once

#include <QDialog>
#include <memory>

#include "tags/tagdatatype.h"

namespace Ui {
class CTagDefaultDatatypeDlg;
}

// The two data types new tags take, first the one, then the other where an
// object refuses the first.
class CTagDefaultDatatypeDlg final : public QDialog {
    Q_OBJECT
public:
    explicit CTagDefaultDatatypeDlg(QWidget* parent = nullptr);
    ~CTagDefaultDatatypeDlg() override;

    void SetDefaults(TAG_DATA_TYPE first, TAG_DATA_TYPE second);
    TAG_DATA_TYPE First() const;
    TAG_DATA_TYPE Second() const;

private:
    std::unique_ptr<Ui::CTagDefaultDatatypeDlg> m_ui;
};
