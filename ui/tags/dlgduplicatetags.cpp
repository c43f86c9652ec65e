/*
 * Wraps a designer form whose spin box holds the number of copies; Count and SetCount read and
 * write it, so the spin box's range bounds both.
 */
#include "ui/tags/dlgduplicatetags.h"

#include "ui_dlgduplicatetags.h"

CDlgDuplicateTags::CDlgDuplicateTags(QWidget* parent) : QDialog(parent), m_ui(std::make_unique<Ui::CDlgDuplicateTags>())
{
    m_ui->setupUi(this);
}

CDlgDuplicateTags::~CDlgDuplicateTags() = default;

int CDlgDuplicateTags::Count() const
{
    return m_ui->countSpin->value();
}

void CDlgDuplicateTags::SetCount(int count)
{
    m_ui->countSpin->setValue(count);
}
