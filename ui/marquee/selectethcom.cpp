/*
 * Wraps the connection selection panel in a dialog with OK and Cancel. The panel is built in code
 * inside the designer's frame, and OK closes the dialog only when TestConnection succeeds for the
 * app.
 */
#include "ui/marquee/selectethcom.h"

#include <QPushButton>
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
    // The panel is made after the buttons; Tab goes through it first.
    QWidget* ok = m_ui->buttonBox->button(QDialogButtonBox::Ok);
    // LastInTabOrder is the panel's final focus stop; chaining it to OK and then Cancel puts the
    // buttons after the whole panel.
    setTabOrder(&m_panel->LastInTabOrder(), ok);
    setTabOrder(ok, m_ui->buttonBox->button(QDialogButtonBox::Cancel));
    m_panel->setFocus();
}

CSelectEthCom::~CSelectEthCom() = default;

void CSelectEthCom::accept()
{
    if (TestConnection(m_app))
        QDialog::accept();
}
