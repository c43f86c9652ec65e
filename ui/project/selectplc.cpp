/*
 * Puts the PLC selection widget in a dialog and starts it at the project's current choice. Com
 * set-up is offered only while the shown choice equals the project's, and this is rechecked on
 * every ChoiceChanged. OK applies a changed choice through ApplyPlcChoice. Off-line with undo it
 * pushes a snapshot taken beforehand; on-line it ends the undo history. A refused change resets
 * the selection and keeps the dialog open.
 */
#include "ui/project/selectplc.h"

#include <optional>
#include <utility>

#include "app/corvelmarqueeapp.h"
#include "tags/plccomsetup.h"
#include "ui/main/undo/plcchangecommand.h"
#include "ui/main/undo/projectundo.h"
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
    // The set-up is the project's PLC's: only while the choice is what the project has.
    const auto allowComSetup = [this] {
        const PlcChoice current = CurrentPlcChoice(m_app);
        const PlcChoice shown = m_selection->Choice();
        m_selection->SetComSetupAllowed(m_app.IsProjectOpen() && shown.plc1 == current.plc1 &&
                                        shown.SecondOrNone() == current.SecondOrNone());
    };
    m_selection->SetComSetupHandler([this](int plc) {
        // TagsMadeInternal marks the tags modified and then falls through to also mark the
        // attributes. Any other outcome except Changed leaves everything as it was.
        switch (CPlcComSetup(m_app.PlcDrivers(), m_app.Tags()).Run(plc)) {
        case CPlcComSetup::Outcome::TagsMadeInternal:
            m_app.TagsModified = true;
            [[fallthrough]];
        case CPlcComSetup::Outcome::Changed:
            m_app.AttributesModified = true;
            // The history does not hold the set-up.
            if (m_undo)
                m_undo->NoteUntrackedEdit();
            m_app.UpdateTitle();
            break;
        default:
            break;
        }
    });
    allowComSetup();
    connect(m_selection, &CPLCDriverSelectChildDlg::ChoiceChanged, this, allowComSetup);
    connect(m_ui->buttons, &QDialogButtonBox::accepted, this, &CSelectPLC::accept);
    connect(m_ui->buttons, &QDialogButtonBox::rejected, this, &CSelectPLC::reject);
    const QList<QWidget*> chain = m_selection->TabChain();
    // Chains the selection's controls in their own order, then ends the chain at the button box.
    for (qsizetype i = 1; i < chain.size(); ++i)
        setTabOrder(chain[i - 1], chain[i]);
    setTabOrder(chain.last(), m_ui->buttons);
}

CSelectPLC::~CSelectPLC() = default;

void CSelectPLC::accept()
{
    const PlcChoice before = CurrentPlcChoice(m_app);
    const PlcChoice wanted = m_selection->Choice();
    // An unchanged choice closes the dialog as a rejection, so RunSelectPlc reports that nothing
    // changed.
    if (wanted.plc1 == before.plc1 && wanted.SecondOrNone() == before.SecondOrNone()) {
        QDialog::reject();
        return;
    }
    std::optional<CPlcChangeCommand::State> taken;
    // The snapshot is taken before the change, and only off-line with undo. On-line the change
    // cannot be undone, so no snapshot is taken.
    if (m_undo && m_app.GetEditMode() != EditMode::Online)
        taken = CPlcChangeCommand::Take(m_app);
    m_ui->progress->show();
    const bool changed = ApplyPlcChoice(m_app, wanted, m_ui->progress);
    m_ui->progress->hide();
    // Off-line the snapshot becomes an undo step. On-line with undo the history is cleared
    // instead. Without undo the dialog just closes.
    if (changed) {
        if (taken)
            m_undo->Push(std::make_unique<CPlcChangeCommand>(m_app, std::move(*taken)), true);
        else if (m_undo)
            m_undo->ClearAfterIrreversibleOnlineEdit(QStringLiteral("Select PLC"));
        QDialog::accept();
        return;
    }
    // What was declined shows as the project has it.
    m_selection->SetChoice(CurrentPlcChoice(m_app));
    // The selection now equals the project's choice, so com set-up is offered again.
    m_selection->SetComSetupAllowed(true);
}

// The undo pointer may be null. The dialog lives on the stack, and the result is true only on
// acceptance.
bool RunSelectPlc(CCorvelMarqueeApp& app, QWidget* parent, CProjectUndo* undo)
{
    CSelectPLC dialog(app, parent);
    dialog.SetUndo(undo);
    return dialog.exec() == QDialog::Accepted;
}
