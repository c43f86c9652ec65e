#include "ui/marquee/selectethcom.h"

#include <QVBoxLayout>

#include "ui/marquee/commselectiondlg.h"
#include "ui/marquee/connectiontest.h"
#include "ui_selectethcom.h"

CSelectEthCom::CSelectEthCom(CCorvelMarqueeApp& app, QWidget* parent)
    : QDialog(parent), m_app(app), m_ui(std::make_unique<Ui::CSelectEthCom>())
{
    m_ui->setupUi(this);
    auto* frameLayout = new QVBoxLayout(m_ui->panelFrame);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    m_panel = new CCommSelectionDlg(app, m_ui->panelFrame);
    frameLayout->addWidget(m_panel);
    setTabOrder(m_panel, m_ui->buttonBox);
}

CSelectEthCom::~CSelectEthCom() = default;

void CSelectEthCom::accept()
{
    if (TestConnection(m_app))
        QDialog::accept();
}
