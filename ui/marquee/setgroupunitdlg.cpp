/*
 * Edits the marquee's group and unit address. The constructor splits the app's stored 16-bit
 * address into the two spin boxes. accept validates the pair, runs the change through an online
 * operation window and reports the outcome.
 */
#include "ui/marquee/setgroupunitdlg.h"

#include "app/corvelmarqueeapp.h"
#include "comm/groupunitchange.h"
#include "comm/onlinelink.h"
#include "ui/marquee/onlineoperationdlg.h"
#include "ui_setgroupunitdlg.h"

CSetGroupUnitDlg::CSetGroupUnitDlg(CCorvelMarqueeApp& app, QWidget* parent)
    : QDialog(parent), m_app(app), m_ui(std::make_unique<Ui::CSetGroupUnitDlg>())
{
    m_ui->setupUi(this);
    const quint16 address = app.GroupAndUnit();
    // The group is the top four bits, for example 0x3005 >> 12 gives group 3. The unit is whatever
    // kHighestUnit masks out of the address.
    SetEntry(address >> 12, address & groupunitchange::kHighestUnit);
}

CSetGroupUnitDlg::~CSetGroupUnitDlg() = default;

void CSetGroupUnitDlg::SetEntry(int group, int unit)
{
    m_ui->spinGroup->setValue(group);
    m_ui->spinUnit->setValue(unit);
}

void CSetGroupUnitDlg::accept()
{
    const int group = m_ui->spinGroup->value();
    const int unit = m_ui->spinUnit->value();
    // A refused pair sends nothing and leaves the dialog open with focus on the unit box.
    if (!groupunitchange::Accepts(group, unit)) {
        m_ui->spinUnit->setFocus();
        return;
    }
    COnlineOperationDlg progress(QStringLiteral("Setting Group and Unit Number on the Marquee..."),
                                 [this, group, unit](CCommInterface& comm, CTextProgressCtrl&) {
                                     // Runs inside the progress window; && stops at a failed
                                     // UseOnlineLink, so Apply is tried only over a working link.
                                     return UseOnlineLink(m_app, comm) && groupunitchange::Apply(m_app, comm, group, unit);
                                 },
                                 this);
    groupunitchange::ShowOutcome(progress.Run());
    // The dialog closes once the outcome is shown, whether Run reported success or failure.
    QDialog::accept();
}
