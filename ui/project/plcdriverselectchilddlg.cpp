/*
 * Builds the two-PLC driver picker: a manufacturer list and a model list per PLC, a tickable PLC 2
 * group, a setup button and a Think-n-Do map file field. Each model item carries its driver
 * identifier packed into an int. Each change of choice emits ChoiceChanged, which refreshes the
 * map-file group and the setup button. Methods that change widgets with signals blocked, or
 * possibly without a change, call those updates themselves.
 */
#include "ui/project/plcdriverselectchilddlg.h"

#include <QDir>
#include <QFileDialog>
#include <QMenu>

#include "ui_plcdriverselectchilddlg.h"

namespace {

PlcIdentifier IdentifierOf(const QComboBox& models)
{
    const QVariant data = models.currentData();
    if (!data.isValid())
        return {0, 0};
    const int packed = data.toInt();
    // Example: packed 0x0307 gives {3, 7}; a list with no current item gives {0, 0}.
    return {std::uint8_t(packed >> 8), std::uint8_t(packed & 0xFF)};
}

int Packed(PlcIdentifier identifier)
{
    // The inverse of IdentifierOf: {3, 7} packs to 3*256+7 = 775.
    return (int(identifier[0]) << 8) | identifier[1];
}

}  // namespace

CPLCDriverSelectChildDlg::CPLCDriverSelectChildDlg(CPlcDriverCatalog& catalog, QWidget* parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::CPLCDriverSelectChildDlg>()), m_choices(catalog)
{
    m_ui->setupUi(this);
    for (int plc : {1, 2}) {
        ManufacturerList(plc).addItems(m_choices.Manufacturers());
        ManufacturerList(plc).setSizeAdjustPolicy(QComboBox::AdjustToContents);
        ModelList(plc).setSizeAdjustPolicy(QComboBox::AdjustToContents);
        FillModels(plc);
        // The refill runs with the model list's signals blocked, so this lambda emits the single
        // ChoiceChanged for a manufacturer change.
        connect(&ManufacturerList(plc), &QComboBox::currentIndexChanged, this, [this, plc] {
            FillModels(plc);
            emit ChoiceChanged();
        });
        connect(&ModelList(plc), &QComboBox::currentIndexChanged, this, &CPLCDriverSelectChildDlg::ChoiceChanged);
    }
    connect(m_ui->plc2Group, &QGroupBox::toggled, this, &CPLCDriverSelectChildDlg::ChoiceChanged);
    connect(this, &CPLCDriverSelectChildDlg::ChoiceChanged, this, &CPLCDriverSelectChildDlg::UpdateMapFileState);
    connect(this, &CPLCDriverSelectChildDlg::ChoiceChanged, this, &CPLCDriverSelectChildDlg::UpdateComSetup);
    // Only without a menu does a click request setup, and then for PLC 1.
    connect(m_ui->comSetup, &QPushButton::clicked, this, [this] {
        if (m_ui->comSetup->menu() == nullptr)
            RequestComSetup(1);
    });
    // The menu is parented to the button and named so UpdateComSetup can find it; it is attached
    // only while both PLCs are chosen, and UpdateComSetup fills in the action texts.
    auto* plcMenu = new QMenu(m_ui->comSetup);
    plcMenu->setObjectName(QStringLiteral("comSetupMenu"));
    for (int plc : {1, 2}) {
        QAction* action = plcMenu->addAction(QString());
        action->setObjectName(QStringLiteral("comSetupPlc%1").arg(plc));
        connect(action, &QAction::triggered, this, [this, plc] { RequestComSetup(plc); });
    }
    UpdateComSetup();
    connect(m_ui->mapFileBrowse, &QPushButton::clicked, this, [this] {
        const QString path =
            QFileDialog::getOpenFileName(this, tr("Think-n-Do Map file"), m_ui->mapFile->text(),
                                         tr("Think-n-Do Map files (*.map *.txt);;All files (*)"));
        if (!path.isEmpty())
            m_ui->mapFile->setText(QDir::toNativeSeparators(path));
    });
    UpdateMapFileState();
}

CPLCDriverSelectChildDlg::~CPLCDriverSelectChildDlg() = default;

QList<QWidget*> CPLCDriverSelectChildDlg::TabChain() const
{
    return {m_ui->manufacturer1, m_ui->model1, m_ui->plc2Group, m_ui->manufacturer2,
            m_ui->model2,        m_ui->comSetup, m_ui->mapFile,  m_ui->mapFileBrowse};
}

QComboBox& CPLCDriverSelectChildDlg::ManufacturerList(int plc)
{
    return plc == 2 ? *m_ui->manufacturer2 : *m_ui->manufacturer1;
}

QComboBox& CPLCDriverSelectChildDlg::ModelList(int plc)
{
    return plc == 2 ? *m_ui->model2 : *m_ui->model1;
}

void CPLCDriverSelectChildDlg::FillModels(int plc)
{
    QComboBox& models = ModelList(plc);
    // Clearing and refilling would emit currentIndexChanged several times; blocking leaves the
    // single ChoiceChanged to the caller.
    const QSignalBlocker quiet(models);
    models.clear();
    for (const PLC_DLL_LIST& driver : m_choices.Models(ManufacturerList(plc).currentText()))
        models.addItem(driver.name, Packed(driver.Identifier()));
}

void CPLCDriverSelectChildDlg::Select(int plc, PlcIdentifier identifier)
{
    const QString manufacturer = m_choices.ManufacturerOf(identifier);
    // A driver found in no group leaves both lists untouched.
    if (manufacturer.isEmpty())
        return;
    // If this manufacturer was already current, no signal refills the models, hence the explicit
    // FillModels.
    ManufacturerList(plc).setCurrentText(manufacturer);
    FillModels(plc);
    // findData gives -1 for a model not in the list, which leaves no model selected.
    ModelList(plc).setCurrentIndex(ModelList(plc).findData(Packed(identifier)));
}

PlcChoice CPLCDriverSelectChildDlg::Choice() const
{
    PlcChoice choice;
    choice.plc1 = IdentifierOf(*m_ui->model1);
    choice.secondPlc = m_ui->plc2Group->isChecked();
    // An unticked PLC 2 yields {0, 0} whatever its list shows.
    choice.plc2 = choice.secondPlc ? IdentifierOf(*m_ui->model2) : PlcIdentifier{0, 0};
    // The map file is reported only while the choice is enabled and a Think-n-Do driver is chosen;
    // otherwise it stays empty.
    if (m_choiceEnabled && ThinkNDoChosen())
        choice.thinkNDoMapFile = m_ui->mapFile->text().trimmed();
    return choice;
}

void CPLCDriverSelectChildDlg::SetChoice(const PlcChoice& choice)
{
    Select(1, choice.plc1);
    m_ui->plc2Group->setChecked(choice.secondPlc);
    if (choice.secondPlc)
        Select(2, choice.plc2);
    m_ui->mapFile->setText(choice.thinkNDoMapFile);
    // The setters emit nothing when values are already as set, so both updates run here.
    UpdateMapFileState();
    UpdateComSetup();
}

void CPLCDriverSelectChildDlg::SetComSetupHandler(std::function<void(int)> handler)
{
    m_comSetupHandler = std::move(handler);
    UpdateComSetup();
}

void CPLCDriverSelectChildDlg::SetComSetupAllowed(bool allowed)
{
    m_comSetupAllowed = allowed;
    UpdateComSetup();
}

void CPLCDriverSelectChildDlg::RequestComSetup(int plc)
{
    // Requests are ignored without a handler or while the button is disabled, whether they come
    // from the click or the menu.
    if (m_comSetupHandler && m_ui->comSetup->isEnabled())
        m_comSetupHandler(plc);
}

void CPLCDriverSelectChildDlg::UpdateComSetup()
{
    const PlcChoice choice = Choice();
    // Setup needs a handler, permission and a PLC 1 driver.
    m_ui->comSetup->setEnabled(m_comSetupHandler && m_comSetupAllowed && choice.plc1 != PlcIdentifier{0, 0});
    auto* plcMenu = m_ui->comSetup->findChild<QMenu*>(QStringLiteral("comSetupMenu"));
    const bool both = choice.SecondOrNone() != PlcIdentifier{0, 0};
    // Texts are set only when the menu will be attached, naming each PLC's current model.
    if (both) {
        const QList<QAction*> actions = plcMenu->actions();
        actions[0]->setText(tr("PLC &1: %1").arg(m_ui->model1->currentText()));
        actions[1]->setText(tr("PLC &2: %1").arg(m_ui->model2->currentText()));
    }
    m_ui->comSetup->setMenu(both ? plcMenu : nullptr);
}

void CPLCDriverSelectChildDlg::SetChoiceEnabled(bool enabled)
{
    m_ui->plc1Group->setEnabled(enabled);
    m_ui->plc2Group->setEnabled(enabled);
    m_choiceEnabled = enabled;
    UpdateMapFileState();
}

bool CPLCDriverSelectChildDlg::ThinkNDoChosen() const
{
    const auto isThinkNDo = [this](PlcIdentifier identifier) {
        const PLC_DLL_LIST* driver = m_choices.Find(identifier);
        return driver != nullptr && driver->TakesThinkNDoMap();
    };
    // PLC 2 counts only while its box is ticked.
    return isThinkNDo(IdentifierOf(*m_ui->model1)) ||
           (m_ui->plc2Group->isChecked() && isThinkNDo(IdentifierOf(*m_ui->model2)));
}

void CPLCDriverSelectChildDlg::UpdateMapFileState()
{
    m_ui->mapFileGroup->setEnabled(m_choiceEnabled && ThinkNDoChosen());
}

void CPLCDriverSelectChildDlg::Clear()
{
    for (int plc : {1, 2}) {
        // Index 0 is the first manufacturer; the index may not change, so the models are refilled
        // explicitly.
        ManufacturerList(plc).setCurrentIndex(0);
        FillModels(plc);
    }
    m_ui->plc2Group->setChecked(false);
    m_ui->mapFile->clear();
    UpdateMapFileState();
    UpdateComSetup();
}
