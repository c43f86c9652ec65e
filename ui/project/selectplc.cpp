#include "ui/project/selectplc.h"

#include "app/corvelmarqueeapp.h"
#include "ui/project/plcchoice.h"
#include "ui/project/plcdriverselectchilddlg.h"
#include "ui_selectplc.h"

CSelectPLC::CSelectPLC(CCorvelMarqueeApp& app, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::CSelectPLC>()), m_app(app)
{
    m_ui->setupUi(this);
    m_selection = new CPLCDriverSelectChildDlg(app.PlcCatalog(), m_ui->plcHolder);
    m_ui->plcHolderLayout->addWidget(m_selection);
    m_selection->SetChoice(CurrentPlcChoice(app));
    m_selection->SetChoiceEnabled(app.IsProjectOpen());
    connect(m_ui->buttons, &QDialogButtonBox::accepted, this, &CSelectPLC::accept);
    connect(m_ui->buttons, &QDialogButtonBox::rejected, this, &CSelectPLC::reject);
    const QList<QWidget*> chain = m_selection->TabChain();
    for (qsizetype i = 1; i < chain.size(); ++i)
        setTabOrder(chain[i - 1], chain[i]);
    setTabOrder(chain.last(), m_ui->buttons);
}

CSelectPLC::~CSelectPLC() = default;

void CSelectPLC::accept()
{
    const PlcChoice before = CurrentPlcChoice(m_app);
    const PlcChoice wanted = m_selection->Choice();
    if (wanted.plc1 == before.plc1 && wanted.SecondOrNone() == before.SecondOrNone()) {
        QDialog::reject();
        return;
    }
    m_ui->progress->show();
    const bool changed = ApplyPlcChoice(m_app, wanted, m_ui->progress);
    m_ui->progress->hide();
    if (changed) {
        QDialog::accept();
        return;
    }
    // What was declined shows as the project has it.
    m_selection->SetChoice(CurrentPlcChoice(m_app));
}

bool RunSelectPlc(CCorvelMarqueeApp& app, QWidget* parent)
{
    CSelectPLC dialog(app, parent);
    return dialog.exec() == QDialog::Accepted;
}
