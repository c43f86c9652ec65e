/*
 * Builds the start-up dialog around CStartDialogLogic. Each button or radio passes the user's
 * choice and the current PLC selection to the logic, then ShowState redraws every widget from the
 * logic's state. RunStartDialog and OpenProjectThroughStartDialog close any open project before
 * showing the dialog. OpenStartDialogChoice then opens the chosen project and applies the
 * follow-up the logic collected: PLC tags made internal, the second PLC deselected, PLC changes,
 * pending communication set-ups and start tags.
 */
#include "ui/project/initialdlg.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>

#include "app/corvelmarqueeapp.h"
#include "tags/plccomsetup.h"
#include "tags/plctagconverter.h"
#include "ui/project/backupdlg.h"
#include "ui/project/onlinereaddlg.h"
#include "ui/project/plcdriverselectchilddlg.h"
#include "ui/tags/thinkndomapbuild.h"
#include "ui_initialdlg.h"

namespace {

// The dialog's own help topic, after its resource.
constexpr int kHelpTopic = 840;

// Both parts are HTML-escaped so the label's rich text shows them literally.
QString StepCaption(const QString& step, const QString& caption)
{
    return QStringLiteral("<b>%1</b> %2").arg(step.toHtmlEscaped(), caption.toHtmlEscaped());
}

}  // namespace

CInitialDlg::CInitialDlg(CCorvelMarqueeApp& app, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::CInitialDlg>()), m_app(app), m_logic(app)
{
    m_ui->setupUi(this);
    // The PLC selection is parented to its holder widget, which owns and deletes it.
    m_plcs = new CPLCDriverSelectChildDlg(app.PlcCatalog(), m_ui->plcHolder);
    m_ui->plcHolderLayout->addWidget(m_plcs);
    // A first tab order without a connection panel; SetConnectionPanel redoes it once a panel
    // arrives.
    ChainTabs(nullptr);

    FillBranding();
    SetCaptions();
    // The logic asks for a backup through this callback; it runs CBackUpDlg modally and reports
    // whether the copy was made.
    m_logic.SetBackupRunner([this](const QString& projectFile) {
        CBackUpDlg backup(projectFile, QString::fromUtf8(m_app.Branding().productName), this);
        return backup.exec() == QDialog::Accepted;
    });

    connect(m_ui->openNew, &QPushButton::clicked, this, &CInitialDlg::OpenOrNew);
    connect(m_ui->editOnline, &QPushButton::clicked, this, &CInitialDlg::EditOnline);
    connect(m_ui->browse, &QPushButton::clicked, this, &CInitialDlg::Browse);
    connect(m_ui->startDesigning, &QPushButton::clicked, this, &CInitialDlg::StartDesigning);
    connect(m_ui->clearSetup, &QPushButton::clicked, this, &CInitialDlg::ClearSetup);
    connect(m_ui->help, &QPushButton::clicked, this, [this] { m_app.ShowHelp(this, kHelpTopic); });
    connect(m_ui->exitButton, &QPushButton::clicked, this, [this] {
        reject();
        QCoreApplication::quit();
    });
    // Picking a list entry and finishing the typed text both commit the name, so the same name can
    // be committed twice.
    connect(m_ui->projectName, &QComboBox::activated, this, [this] { CommitTypedName(); });
    connect(m_ui->projectName->lineEdit(), &QLineEdit::editingFinished, this, &CInitialDlg::CommitTypedName);
    const std::pair<QRadioButton*, std::uint8_t> deviceTypes[] = {
        {m_ui->deviceCorvel, 14}, {m_ui->deviceQuorra, 208}, {m_ui->deviceQuorraV2, 210}};
    for (const auto& deviceType : deviceTypes) {
        const std::uint8_t type = deviceType.second;
        // Each radio carries its own type value; ShowState afterwards shows the type the logic
        // actually holds, which may differ from the one clicked.
        connect(deviceType.first, &QRadioButton::clicked, this, [this, type] {
            m_logic.SelectDeviceType(type, m_plcs->Choice());
            ShowState();
        });
    }

    // The typed name is committed first, so the set-up edit sees the current project.
    m_plcs->SetComSetupHandler([this](int plc) {
        CommitTypedName();
        m_logic.EditComSetup(plc, m_plcs->Choice());
    });

    SetNameText(m_logic.Open());
    ShowState();
}

CInitialDlg::~CInitialDlg() = default;

void CInitialDlg::FillBranding()
{
    const BrandingRecord& branding = m_app.Branding();
    m_ui->companyName->setText(QStringLiteral("<b>%1</b>").arg(QString::fromUtf8(branding.companyName).toHtmlEscaped()));
    m_ui->productVersion->setText(QStringLiteral("%1 %2").arg(QString::fromUtf8(branding.productName),
                                                                m_app.GetProductVersion()));
    const QString web = QString::fromUtf8(branding.webAddress);
    m_ui->webAddress->setText(QStringLiteral("<a href=\"https://%1\">%1</a>").arg(web.toHtmlEscaped()));
}

void CInitialDlg::SetCaptions()
{
    m_ui->step1Caption->setText(StepCaption(tr("Step 1:"), tr("Select Action")));
    m_ui->step2Caption->setText(StepCaption(tr("Step 2:"), tr("Project Name")));
    m_ui->step3Caption->setText(StepCaption(tr("Step 3:"), tr("Protocol/PLC Model")));
}

void CInitialDlg::SetConnectionPanel(QWidget* panel)
{
    if (panel == nullptr)
        return;
    // The panel moves into the holder, which takes ownership of it.
    panel->setParent(m_ui->connectionHolder);
    m_ui->connectionHolderLayout->addWidget(panel);
    ChainTabs(panel);
}

void CInitialDlg::ChainTabs(QWidget* connectionPanel)
{
    QList<QWidget*> chain{m_ui->openNew, m_ui->editOnline, m_ui->projectName, m_ui->browse, m_ui->projectLocation,
                          m_ui->deviceCorvel, m_ui->deviceQuorra, m_ui->deviceQuorraV2};
    chain += m_plcs->TabChain();
    // The panel keeps its own order inside; it comes between the PLCs and the buttons.
    if (connectionPanel != nullptr) {
        // Starting after the panel and stopping on wrapping back to it or at null, this collects
        // the panel's tab-focusable descendants in their own focus order, skipping widgets already
        // in the chain.
        for (QWidget* widget = connectionPanel->nextInFocusChain(); widget != nullptr && widget != connectionPanel;
             widget = widget->nextInFocusChain()) {
            if (connectionPanel->isAncestorOf(widget) && (widget->focusPolicy() & Qt::TabFocus) &&
                !chain.contains(widget))
                chain.append(widget);
        }
    }
    chain += {m_ui->startDesigning, m_ui->clearSetup, m_ui->help, m_ui->exitButton};
    // setTabOrder is applied pairwise, so a chain a, b, c gives a→b then b→c.
    for (qsizetype i = 1; i < chain.size(); ++i)
        setTabOrder(chain[i - 1], chain[i]);
}

QString CInitialDlg::NameText() const
{
    return m_ui->projectName->currentText();
}

void CInitialDlg::SetNameText(const QString& name)
{
    m_ui->projectName->setEditText(name);
}

void CInitialDlg::ShowState()
{
    // Off-line state exists only when the action is Offline; with no action both action buttons
    // are unchecked and Start Designing is disabled.
    const std::optional<EditMode> action = m_logic.Action();
    const bool offline = action == EditMode::Offline;
    m_ui->openNew->setChecked(offline);
    m_ui->editOnline->setChecked(action == EditMode::Online);
    m_ui->projectName->setEnabled(offline);
    m_ui->browse->setEnabled(offline);
    m_ui->projectLocation->setEnabled(offline);
    // The location is blanked outside off-line mode rather than left stale.
    m_ui->projectLocation->setText(offline ? m_logic.Folder() : QString());
    m_plcs->SetChoiceEnabled(offline);
    m_plcs->SetComSetupAllowed(action.has_value());
    m_ui->startDesigning->setEnabled(action.has_value());
    const std::uint8_t type = m_logic.SelectedDeviceType();
    m_ui->deviceCorvel->setChecked(type == 14);
    m_ui->deviceQuorra->setChecked(type == 208);
    m_ui->deviceQuorraV2->setChecked(type == 210);
}

void CInitialDlg::OpenOrNew()
{
    // The typed text is read before the logic and the list change, so a name already typed
    // survives the refill.
    const QString typed = NameText();
    m_logic.ChooseOpenOrNew();
    {
        // Blocking signals keeps clear and addItems from committing intermediate names.
        const QSignalBlocker quiet(m_ui->projectName);
        m_ui->projectName->clear();
        m_ui->projectName->addItems(m_logic.NameList());
        // A name already there (the last project) stays; otherwise a new one is proposed.
        SetNameText(typed.trimmed().isEmpty() ? CStartDialogLogic::ProposedName() : typed);
    }
    // MatchFixedString compares without case; a listed name is selected and committed so its
    // folder and PLCs load.
    const int listed = m_ui->projectName->findText(NameText(), Qt::MatchFixedString);
    if (listed >= 0) {
        m_ui->projectName->setCurrentIndex(listed);
        CommitTypedName();
    }
    ShowState();
    m_ui->projectName->setFocus();
}

void CInitialDlg::EditOnline()
{
    // A refused switch still redraws, so the buttons show the action that was kept.
    if (!m_logic.ChooseEditOnline()) {
        ShowState();
        return;
    }
    // The on-line state shows before the modal read starts.
    ShowState();
    COnlineReadDlg read(m_app, this);
    const bool done = read.Read();
    // The logic gets the outcome of the read even when it failed.
    m_logic.SetOnlineReadResult(done, read.Reader().Plcs());
    if (done) {
        m_plcs->SetChoice(read.Reader().Plcs());
        // The name shown is the working file's complete base name, e.g. "/w/job.v1.vlx" gives
        // "job.v1".
        SetNameText(QFileInfo(m_app.OnlineWorkingPath()).completeBaseName());
    }
    ShowState();
}

void CInitialDlg::CommitTypedName()
{
    // Only an off-line action with a non-blank name commits; the location is left as it was
    // otherwise.
    if (m_logic.Action() != EditMode::Offline || NameText().trimmed().isEmpty())
        return;
    // PLCs are loaded only when the commit succeeded and the logic found an existing project's
    // PLCs.
    if (m_logic.CommitName(NameText()) && m_logic.ExistingPlcs())
        m_plcs->SetChoice(m_logic.ExistingPlcs()->plcs);
    m_ui->projectLocation->setText(m_logic.Folder());
}

void CInitialDlg::Browse()
{
    const QString product = QString::fromUtf8(m_app.Branding().productName);
    QFileDialog dialog(this, tr("Open Project"), m_logic.Folder(),
                       QStringLiteral("%1 Projects ( %2 )").arg(product, QStringLiteral("*.vlx")));
    dialog.setDefaultSuffix(QStringLiteral("vlx"));
    // AnyFile with AcceptOpen also allows a name that does not exist yet; the default suffix is
    // added when none is typed.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    BrowseChosen(dialog.selectedFiles().constFirst());
}

void CInitialDlg::BrowseChosen(const QString& path)
{
    // A file the logic refuses changes nothing shown.
    if (!m_logic.ChooseBrowsedFile(path))
        return;
    {
        const QSignalBlocker quiet(m_ui->projectName);
        m_ui->projectName->clear();
        m_ui->projectName->addItems(m_logic.NameList());
        SetNameText(m_logic.ProjectName());
    }
    if (m_logic.ExistingPlcs())
        m_plcs->SetChoice(m_logic.ExistingPlcs()->plcs);
    ShowState();
}

void CInitialDlg::StartDesigning()
{
    if (!m_logic.StartDesigning(NameText(), m_plcs->Choice())) {
        // Focus returns to the name only off-line, where the name is what the user can correct.
        if (m_logic.Action() == EditMode::Offline) {
            m_ui->projectName->setFocus();
            m_ui->projectName->lineEdit()->selectAll();
        }
        return;
    }
    // Only this path marks the dialog accepted; other closes leave Result empty.
    m_accepted = true;
    accept();
}

void CInitialDlg::ClearSetup()
{
    m_logic.Clear();
    {
        // Signals are blocked so clearing the combo does not commit an empty name.
        const QSignalBlocker quiet(m_ui->projectName);
        m_ui->projectName->clear();
        m_ui->projectName->clearEditText();
    }
    m_plcs->Clear();
    ShowState();
}

void CInitialDlg::reject()
{
    // Whatever was read for on-line editing goes when the dialog is left.
    if (m_logic.Action() == EditMode::Online)
        m_logic.Clear();
    QDialog::reject();
}

void CInitialDlg::keyPressEvent(QKeyEvent* event)
{
    // F1 opens the dialog's help; every other key keeps the default handling, including Escape
    // reaching reject.
    if (event->key() == Qt::Key_F1) {
        m_app.ShowHelp(this, kHelpTopic);
        return;
    }
    QDialog::keyPressEvent(event);
}

StartDialogResult CInitialDlg::Result() const
{
    // A dialog left any other way gives a default-built result.
    return m_accepted ? m_logic.Result() : StartDialogResult();
}

StartDialogResult RunStartDialog(CCorvelMarqueeApp& app, QWidget* parent,
                                 const std::function<QWidget*(QWidget*)>& makeConnectionPanel)
{
    // A close the user cancels ends here without showing the dialog.
    if (app.IsProjectOpen() && !app.CloseProject())
        return {};
    CInitialDlg dialog(app, parent);
    if (makeConnectionPanel)
        dialog.SetConnectionPanel(makeConnectionPanel(&dialog));
    dialog.exec();
    return dialog.Result();
}

bool OpenStartDialogChoice(CCorvelMarqueeApp& app, const StartDialogResult& result,
                           const StartDialogFollowUp& followUp)
{
    // Nothing below runs without an action or when opening fails.
    if (!result.action || !app.OpenProjectFromStartDialog(result))
        return false;
    CPlcTagConverter converter(app.PlcDrivers(), app.Tags());
    // The drivers learn the opened project's path before any PLC tag conversion.
    app.PlcDrivers().SetProjectPath(app.CurrentProjectPath());
    for (int plc : {1, 2}) {
        // makeTagsInternal is indexed from 0, so PLC 1 uses slot 0 and PLC 2 uses slot 1; tags are
        // marked changed only when some were converted.
        if (followUp.makeTagsInternal[std::size_t(plc - 1)] && converter.MakePlcTagsInternal(plc) > 0)
            app.TagsModified = true;
    }
    // 335 was answered in the dialog already.
    if (followUp.deselectSecondPlc && converter.DeselectSecondPlc(false))
        app.TagsModified = true;
    for (const auto& [plc, change] : {std::pair{1, followUp.changePlc1}, std::pair{2, followUp.changePlc2}}) {
        // A PLC change the catalog cannot find is skipped.
        const PLC_DLL_LIST* driver = change ? app.PlcCatalog().Find(*change) : nullptr;
        if (driver != nullptr)
            app.ChangeProjectPlc(plc, *driver);
    }
    // Set-ups made in the dialog for the PLC the project now has.
    for (int plc : {1, 2}) {
        const std::optional<PendingComSetup>& pending = followUp.comSetup[std::size_t(plc - 1)];
        // A pending set-up is applied only when the project's PLC still has the identifier it was
        // made for.
        if (!pending || app.PlcDrivers().Identifier(plc) != pending->identifier)
            continue;
        // TagsMadeInternal marks both tags and attributes changed by falling through; Changed
        // marks only attributes; any other outcome marks nothing.
        switch (CPlcComSetup(app.PlcDrivers(), app.Tags()).Apply(plc, pending->attributeFile, pending->configurationFile)) {
        case CPlcComSetup::Outcome::TagsMadeInternal:
            app.TagsModified = true;
            [[fallthrough]];
        case CPlcComSetup::Outcome::Changed:
            app.AttributesModified = true;
            break;
        default:
            break;
        }
    }
    if (followUp.tagsModified)
        app.TagsModified = true;
    // A new project for a Think-n-Do PLC starts with the tags of its map file.
    if (!result.existing && !result.thinkNDoMapFile.isEmpty())
        BuildTagsFromThinkNDoMap(app, result.thinkNDoMapFile, nullptr);
    app.UpdateTitle();
    return true;
}

bool OpenProjectThroughStartDialog(CCorvelMarqueeApp& app, QWidget* parent,
                                   const std::function<QWidget*(QWidget*)>& makeConnectionPanel)
{
    // Same opening as RunStartDialog, but returns false when the close is cancelled.
    if (app.IsProjectOpen() && !app.CloseProject())
        return false;
    CInitialDlg dialog(app, parent);
    if (makeConnectionPanel)
        dialog.SetConnectionPanel(makeConnectionPanel(&dialog));
    dialog.exec();
    // The follow-up is read from the logic after the dialog closed; an empty result makes
    // OpenStartDialogChoice return false.
    return OpenStartDialogChoice(app, dialog.Result(), dialog.Logic().FollowUp());
}
