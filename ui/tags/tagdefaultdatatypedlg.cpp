/*
 * Fills two combo boxes with the same list of data types and reads each choice back from the
 * item's stored type value, so the type does not depend on the row it sits in.
 */
#include "ui/tags/tagdefaultdatatypedlg.h"

#include "ui_tagdefaultdatatypedlg.h"

CTagDefaultDatatypeDlg::CTagDefaultDatatypeDlg(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::CTagDefaultDatatypeDlg>())
{
    m_ui->setupUi(this);
    // The loop stops before TAG_DATA_TYPE_COUNT and skips NOTHING, so neither list offers it.
    for (unsigned type = DISCRETE; type < unsigned(TAG_DATA_TYPE_COUNT); ++type) {
        if (type == NOTHING)
            continue;
        m_ui->firstCombo->addItem(DataTypeDisplayName(type), type);
        m_ui->secondCombo->addItem(DataTypeDisplayName(type), type);
    }
}

CTagDefaultDatatypeDlg::~CTagDefaultDatatypeDlg() = default;

void CTagDefaultDatatypeDlg::SetDefaults(TAG_DATA_TYPE first, TAG_DATA_TYPE second)
{
    // A type missing from the list gives findData -1, which std::max turns into row 0.
    m_ui->firstCombo->setCurrentIndex(std::max(0, m_ui->firstCombo->findData(unsigned(first))));
    m_ui->secondCombo->setCurrentIndex(std::max(0, m_ui->secondCombo->findData(unsigned(second))));
}

TAG_DATA_TYPE CTagDefaultDatatypeDlg::First() const
{
    return TAG_DATA_TYPE(m_ui->firstCombo->currentData().toUInt());
}

TAG_DATA_TYPE CTagDefaultDatatypeDlg::Second() const
{
    return TAG_DATA_TYPE(m_ui->secondCombo->currentData().toUInt());
}
