/*
 * Edits one message of the ordinary or power-up list through tab pages and writes it back only on
 * apply. Load fills the pages from a copy and records what they show as the baseline. Collected
 * rebuilds a message from the pages on top of that copy, and IsModified compares it with the
 * baseline. Apply validates each available page, adds or replaces the message and reloads the
 * result as an edit, while moving and previewing first ask to apply changes. The format bar acts
 * on the shown text page's editor only while one is available.
 */
#include "ui/messages/sheetalarmdetails.h"

#include <QAction>
#include <QIcon>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTabWidget>
#include <QToolBar>

#include "app/corvelmarqueeapp.h"
#include "base/showmessage.h"
#include "ui/main/mainframe.h"
#include "ui/main/undo/messagechangecommand.h"
#include "ui/main/undo/projectundo.h"
#include "ui/marquee/onlineeditdialogs.h"
#include "ui/messages/pageactivetext.h"
#include "ui/messages/pagemsgattributes.h"
#include "ui/messages/qzmsgricheditctrl.h"
#include "ui_sheetalarmdetails.h"

namespace {

// The time and date formats the main window's field commands insert.
struct FieldCommand {
    MainCommand id;
    // date picks MakeDateCommand over MakeTimeCommand; format is passed to it unchanged.
    bool date;
    int format;
};
constexpr FieldCommand kFieldCommands[] = {
    {MainCommand::FieldHour, false, 1},      {MainCommand::FieldHourMinute, false, 1},
    {MainCommand::FieldHourMinuteSecond, false, 0}, {MainCommand::FieldDay, true, 1},
    {MainCommand::FieldDayMonth, true, 0},   {MainCommand::FieldDayMonthYear, true, 0},
};

// The position plus one is the size ApplySize gets: Height6Inch, at position 2, applies size 3.
constexpr MainCommand kSizeCommands[] = {MainCommand::Height2Inch, MainCommand::Height4Inch, MainCommand::Height6Inch,
                                         MainCommand::Height8Inch, MainCommand::Height8InchNarrow};

// Pages scroll when the screen is smaller than they are (large scale factors).
QScrollArea* Scrolled(QWidget* page)
{
    auto* area = new QScrollArea;
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidget(page);
    return area;
}

// The page a tab shows.
QWidget* PageOf(QWidget* tab)
{
    auto* area = qobject_cast<QScrollArea*>(tab);
    return area ? area->widget() : tab;
}

}  // namespace

CSheetAlarmDetails::CSheetAlarmDetails(CCorvelMarqueeApp& app, bool powerUp, QWidget* parent)
    : QDialog(parent),
      m_ui(std::make_unique<Ui::CSheetAlarmDetails>()),
      m_app(app),
      m_powerUp(powerUp),
      m_attributes(new CPageMsgAttributes(app, powerUp)),
      m_active(new CPageActiveText(false, app.Tags()))
{
    m_ui->setupUi(this);
    m_online = [this](const CBZMsg& message, bool list) { return SendMessageOnline(m_app, this, message, list); };
    m_ui->tabs->addTab(Scrolled(m_attributes), QStringLiteral("Message Attributes"));
    m_ui->tabs->addTab(Scrolled(m_active), QStringLiteral("Active Text"));
    // Tabs are 0 attributes, 1 active text and 2 inactive text, the last only for ordinary
    // messages; Apply's checks rely on these positions.
    if (!powerUp) {
        m_inactive = new CPageActiveText(true, app.Tags());
        m_ui->tabs->addTab(Scrolled(m_inactive), QStringLiteral("Inactive Text"));
    }
    BuildFormatBar();
    connect(m_attributes, &CPageMsgAttributes::inactiveTextChanged, this,
            [this](bool used) { OnInactiveTextChanged(used); });
    // Tells the inactive page whether its frame and lines follow the active text, which Collected
    // copies when matched.
    connect(m_attributes, &CPageMsgAttributes::matchFrameLineChanged, this, [this](bool matched) {
        if (m_inactive)
            m_inactive->SetFrameAndLinesFollowActive(matched);
    });
    connect(m_ui->tabs, &QTabWidget::currentChanged, this, [this] { UpdateFormatSwitches(); });
    connect(m_ui->okButton, &QPushButton::clicked, this, [this] { Apply(); });
    connect(m_ui->cancelButton, &QPushButton::clicked, this, [this] { reject(); });
    connect(m_ui->previousButton, &QPushButton::clicked, this, [this] { GoPrevious(); });
    connect(m_ui->nextButton, &QPushButton::clicked, this, [this] { GoNext(); });
    connect(m_ui->previewButton, &QPushButton::clicked, this, [this] { Preview(); });
    if (const QScreen* screen = this->screen()) {
        // Caps the starting size at nine tenths of the screen's free area in each direction: with
        // 1920 by 1040 free pixels, at most 1728 by 936.
        const QSize room = screen->availableGeometry().size() * 9 / 10;
        resize(sizeHint().boundedTo(room));
    }
}

CSheetAlarmDetails::~CSheetAlarmDetails()
{
    // Releases the main window's format target only while it is this sheet, so the window does not
    // keep pointing at a destroyed sheet, and a target set by anyone else is left alone.
    if (m_frame && m_frame->FormatTarget() == this)
        m_frame->SetFormatTarget(nullptr);
}

QTabWidget& CSheetAlarmDetails::Tabs() const { return *m_ui->tabs; }
QPushButton& CSheetAlarmDetails::OkButton() const { return *m_ui->okButton; }
QPushButton& CSheetAlarmDetails::CancelButton() const { return *m_ui->cancelButton; }
QPushButton& CSheetAlarmDetails::PreviousButton() const { return *m_ui->previousButton; }
QPushButton& CSheetAlarmDetails::NextButton() const { return *m_ui->nextButton; }
QPushButton& CSheetAlarmDetails::PreviewButton() const { return *m_ui->previewButton; }

CBZMsgList& CSheetAlarmDetails::List() const
{
    return m_powerUp ? m_app.PowerUpMessages() : m_app.Messages();
}

int CSheetAlarmDetails::Limit() const
{
    return m_powerUp ? kMaxPowerUpMessageNumber : kMaxMessageNumber;
}

void CSheetAlarmDetails::OpenFor(std::optional<int> number)
{
    CBZMsgList& list = List();
    // The first free number, as long as the list is in ascending order.
    int free = 1;
    // Counts up through matching numbers: with 1, 2 and 4, free goes 1, 2, 3 and stops at 3, since
    // 4 does not match.
    for (const CBZMsg& message : list.Messages())
        if (message.number == free)
            ++free;
    // An existing number is edited on a copy; the 0 to 0xFFFF check keeps the conversion to the
    // stored number type from wrapping.
    if (number && *number >= 0 && *number <= 0xFFFF && list.FindByNumber(std::uint16_t(*number))) {
        Load(list.GetCopyByNumber(std::uint16_t(*number)), false);
        return;
    }
    // With no free number left under the limit, the sheet shows the error and opens the list's
    // first message for editing instead, with a number 0 shown as 1.
    if (free > Limit()) {
        ShowMessage(IDS_ERR_MSG_02_TOTAL_MESSAGES_LIMIT, MessageBoxType::IconError);
        CBZMsg first = list.GetCopyByIndex(0);
        first.number = first.number ? first.number : 1;
        Load(first, false);
        return;
    }
    // New messages start from the default message; the application keeps no other template.
    CBZMsg message;
    if (m_powerUp)
        message.type = MSG_TYPE_POWER_UP;
    // A requested number from 1 to the limit that is not in the list is kept; otherwise the first
    // free number is used.
    message.number = std::uint16_t(number && *number >= 1 && *number <= Limit() ? *number : free);
    Load(message, true);
}

void CSheetAlarmDetails::Load(const CBZMsg& message, bool adding)
{
    m_working = message;
    m_adding = adding;
    m_attributes->Load(message, adding);
    m_active->Load(message.activeText);
    if (m_inactive) {
        m_inactive->Load(message.inactiveText);
        m_inactive->SetAvailable(message.allowInactiveText);
        m_inactive->SetFrameAndLinesFollowActive(message.matchFrameLine);
    }
    // What the pages show is the baseline: reading a body back may tidy its formatting commands.
    m_loaded = Collected();
    ShowTitle();
    UpdateFormatSwitches();
}

void CSheetAlarmDetails::ShowTitle()
{
    const QString number = QString::number(m_working.number);
    if (m_adding) {
        setWindowTitle((m_powerUp ? QStringLiteral("Add New Power-Up Message #") : QStringLiteral("Add New Message #")) +
                       number);
        m_ui->okButton->setText(QStringLiteral("&Add"));
        // After any apply the changes are already kept, so Cancel becomes Close, matching reject's
        // Accepted result.
        m_ui->cancelButton->setText(m_appliedAny ? QStringLiteral("Close") : QStringLiteral("Cancel"));
    } else {
        setWindowTitle((m_powerUp ? QStringLiteral("Edit Power-Up Message Details #")
                                  : QStringLiteral("Edit Message Details #")) +
                       number);
        m_ui->okButton->setText(QStringLiteral("&Apply"));
        m_ui->cancelButton->setText(m_appliedAny ? QStringLiteral("Close") : QStringLiteral("Cancel"));
    }
}

CBZMsg CSheetAlarmDetails::Collected() const
{
    // Each page writes its fields over m_working, so anything no page shows passes through
    // unchanged.
    CBZMsg message = m_attributes->Collect(m_working);
    message.activeText = m_active->Collect(m_working.activeText);
    if (m_inactive)
        message.inactiveText = m_inactive->Collect(m_working.inactiveText);
    // The copy happens only while inactive text is allowed, so an unused inactive text keeps its
    // own frame and line settings.
    if (message.matchFrameLine && message.allowInactiveText) {
        // The inactive text takes the active text's frame and lines.
        const CBZMsgProp& active = message.activeText;
        CBZMsgProp& inactive = message.inactiveText;
        inactive.SetIncludesFrameInfo(active.IncludesFrameInfo());
        inactive.SetFrameUpperRow(active.FrameUpperRow());
        inactive.SetFrameLowerRow(active.FrameLowerRow());
        inactive.SetScrollLine(active.ScrollLine());
        inactive.SetScrollTopLine(active.ScrollTopLine());
        inactive.SetScrollBottomLine(active.ScrollBottomLine());
    }
    return message;
}

bool CSheetAlarmDetails::IsModified() const
{
    // Compared with the baseline taken at load, not with m_working, so tidying done by the pages
    // on reading back does not count as a change.
    return Collected() != m_loaded;
}

bool CSheetAlarmDetails::Apply()
{
    // The tab to return to once every check passes; a failing check leaves the failing page shown.
    const int shown = m_ui->tabs->currentIndex();
    // Each page is shown while it checks, so that a failing field can take the focus.
    m_ui->tabs->setCurrentIndex(0);
    if (!m_attributes->Validate())
        return false;
    for (const int tab : {1, 2}) {
        // A missing inactive tab, as for power-up messages, or a page whose text is unavailable is
        // skipped and not validated.
        auto* page = tab < m_ui->tabs->count() ? qobject_cast<CPageActiveText*>(PageOf(m_ui->tabs->widget(tab))) : nullptr;
        if (!page || !page->IsAvailable())
            continue;
        m_ui->tabs->setCurrentIndex(tab);
        if (!page->Validate())
            return false;
    }
    m_ui->tabs->setCurrentIndex(shown);

    CBZMsg message = Collected();
    CBZMsgList& list = List();
    std::vector<CBZMsgList::PlacedMessage> before;
    // The list's state for this number before the change, taken only when an undo stack will
    // record it.
    if (m_undo)
        before = list.CopyByNumbers({message.number});
    if (m_adding) {
        // Adding must not reuse a number already in the list; the number field takes the focus.
        if (list.FindByNumber(message.number)) {
            ShowMessage(IDS_ERR_MSG_08_INCORRECT_MESSAGE_NUMBER, MessageBoxType::IconError);
            m_ui->tabs->setCurrentIndex(0);
            m_attributes->FocusNumber();
            return false;
        }
        if (!list.Add(message)) {
            ShowMessage(IDS_ERR_MSG_02_TOTAL_MESSAGES_LIMIT, MessageBoxType::IconError);
            return false;
        }
    } else if (!list.ReplaceByNumber(message)) {
        // The message left the list meanwhile: it goes back in.
        list.Add(message);
    }
    m_app.MessagesModified = true;
    m_appliedAny = true;
    // The sender shows C20 itself when the marquee does not take the message.
    if (m_app.GetEditMode() == EditMode::Online && m_online)
        m_online(message, m_powerUp);
    // The undo step gets the number touched, the list's state before the change and the views'
    // refresh for undo and redo.
    if (m_undo)
        m_undo->Push(std::make_unique<CMessageChangeCommand>(
            m_adding ? QStringLiteral("Add Message %1").arg(message.number)
                     : QStringLiteral("Change Message %1").arg(message.number),
            m_app, parentWidget(), m_powerUp, std::vector<std::uint16_t>{message.number}, std::move(before),
            m_undoChanged),
            true);
    // Reloading as an edit turns a new message into one that later applies replace, and makes the
    // applied state the new baseline.
    Load(message, false);
    if (m_applied)
        m_applied();
    return true;
}

bool CSheetAlarmDetails::AskToApply()
{
    if (!IsModified())
        return true;
    const int answer =
        ShowMessage(IDS_ASK_APPLY_MESSAGE_CHANGES, MessageBoxType::YesNoCancel | MessageBoxType::IconQuestion);
    // Yes gives Apply's result, so a failed check keeps the user here; No goes on with the edits
    // left in the pages; Cancel stays.
    if (answer == MessageBoxButton::Yes)
        return Apply();
    return answer == MessageBoxButton::No;
}

bool CSheetAlarmDetails::Move(int step)
{
    if (!AskToApply())
        return false;
    const CBZMsgList& list = List();
    const std::uint16_t current = m_working.number;
    std::optional<std::uint16_t> target;
    int index = 0;
    std::optional<int> currentIndex;
    // Finds the current message's position in list order; a message being added is not found.
    for (const CBZMsg& message : list.Messages()) {
        if (message.number == current) {
            currentIndex = index;
            break;
        }
        ++index;
    }
    if (currentIndex) {
        // Example: at position 3, Previous asks for position 2; past either end there is no target
        // and the sheet stays.
        const int wanted = *currentIndex + step;
        if (wanted >= 0 && wanted < list.Count())
            target = list.At(wanted).number;
    } else {
        // A message not yet added sits among the others by its number.
        for (const CBZMsg& message : list.Messages()) {
            // Previous keeps the last smaller number met and Next the first larger one: with 1, 2,
            // 5 and 3 being added, Previous opens 2 and Next 5.
            if (step < 0 && message.number < current)
                target = message.number;
            if (step > 0 && message.number > current && !target)
                target = message.number;
        }
    }
    if (!target)
        return false;
    Load(List().GetCopyByNumber(*target), false);
    if (m_moved)
        m_moved(*target);
    return true;
}

bool CSheetAlarmDetails::GoPrevious()
{
    return Move(-1);
}

bool CSheetAlarmDetails::GoNext()
{
    return Move(1);
}

void CSheetAlarmDetails::Preview()
{
    if (!AskToApply())
        return;
    // The preview (ShowMessagePreview) is built elsewhere; the editor hands it the message as shown.
    if (m_preview)
        m_preview(Collected(), m_powerUp);
}

void CSheetAlarmDetails::reject()
{
    // Closing by Cancel, Close or Escape reports Accepted once anything was applied, so callers
    // see that the list changed.
    done(m_appliedAny ? QDialog::Accepted : QDialog::Rejected);
}

void CSheetAlarmDetails::OnInactiveTextChanged(bool used)
{
    if (!m_inactive)
        return;
    // Turning inactive text off clears it to a default and reloads the page, so it is gone from
    // the collected message too.
    if (!used) {
        m_working.inactiveText = CBZMsgProp();
        m_inactive->Load(m_working.inactiveText);
    }
    m_inactive->SetAvailable(used);
    UpdateFormatSwitches();
}

void CSheetAlarmDetails::SetMainFrame(CMainFrame* frame)
{
    m_frame = frame;
    UpdateFormatSwitches();
}

CPageActiveText* CSheetAlarmDetails::FormatPage() const
{
    // The attributes tab is not a text page, so the cast fails there and no format page is given.
    auto* page = qobject_cast<CPageActiveText*>(PageOf(m_ui->tabs->currentWidget()));
    return page && page->IsAvailable() ? page : nullptr;
}

bool CSheetAlarmDetails::ColourAndSizeAllowed() const
{
    return FormatPage() != nullptr;
}

bool CSheetAlarmDetails::BlinkAndFieldAllowed() const
{
    return FormatPage() != nullptr;
}

void CSheetAlarmDetails::UpdateFormatSwitches()
{
    const bool allowed = FormatPage() != nullptr;
    m_ui->formatBar->setEnabled(allowed);
    if (m_frame)
        m_frame->SetFormatTarget(allowed ? this : nullptr);
}

void CSheetAlarmDetails::ApplyFormatCommand(MainCommand id)
{
    CPageActiveText* page = FormatPage();
    if (!page)
        return;
    CQzMsgRichEditCtrl& editor = page->Editor();
    switch (id) {
    case MainCommand::ColourRed:
        editor.ApplyColour(CharacterColour::Red);
        break;
    case MainCommand::ColourGreen:
        editor.ApplyColour(CharacterColour::Green);
        break;
    case MainCommand::ColourYellow:
        editor.ApplyColour(CharacterColour::Yellow);
        break;
    case MainCommand::Blink:
        // Blink toggles from the format at the cursor.
        editor.ApplyBlink(!editor.CurrentFormat().blink);
        break;
    default:
        // A command in neither table changes nothing, but the editor still takes the focus.
        for (int size = 0; size < 5; ++size)
            if (kSizeCommands[size] == id)
                editor.ApplySize(size + 1);
        for (const FieldCommand& field : kFieldCommands)
            if (field.id == id)
                editor.InsertCommand(field.date ? MakeDateCommand(field.format) : MakeTimeCommand(field.format));
        break;
    }
    editor.setFocus();
}

void CSheetAlarmDetails::BuildFormatBar()
{
    // The main window's formatting commands, for while this sheet keeps the main window from input.
    m_ui->formatBar->setFocusPolicy(Qt::NoFocus);
    // The toolbar takes no focus, so clicking it leaves the editor's cursor and selection in
    // place; only Format menu rows are added.
    for (const MainCommandRow& row : MainCommandTable()) {
        if (row.menu != CommandMenu::Format)
            continue;
        if (row.separatorBefore)
            m_ui->formatBar->addSeparator();
        QAction* action = m_ui->formatBar->addAction(CommandIcon(row), QString::fromLatin1(row.caption));
        action->setToolTip(QString::fromLatin1(row.caption));
        const MainCommand id = row.id;
        connect(action, &QAction::triggered, this, [this, id] { ApplyFormatCommand(id); });
    }
}
