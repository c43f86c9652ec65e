/*
 * Builds the project-attributes dialog over a CAttributesEdit, a working copy of the app's
 * attributes and tags made when the sheet is constructed, so the dialog's edits reach the app only
 * through RunProjectAttributes after OK. The constructor keeps the tabs that AttributePages lists
 * for the device, in that order, and fills every page's controls from the copy. Each tab change
 * goes through OnPageChanged, which runs LeavePage on the page being left and can send the user
 * back to it. OK runs the same check on the current page, and StoreFields then copies the widget
 * values into the copy. Whether the device is extended (m_extended) decides which controls are
 * shown and which fields StoreFields writes.
 */
#include "ui/project/projectattributessheet.h"

#include <QPushButton>
#include <QSignalBlocker>

#include "app/corvelmarqueeapp.h"
#include "ui/main/helptopics.h"
#include "ui/project/attributesonlinewrite.h"
#include "ui/project/rangespinbox.h"
#include "ui/project/systemtagcontrol.h"
#include "ui_projectattributessheet.h"

namespace {

// The list item role that carries a network entry's identifier.
constexpr int kIdentifierRole = Qt::UserRole;

}  // namespace

// m_edit is made from the app's current attributes and tags, and it needs m_extended, which is
// declared and set before it.
CProjectAttributesSheet::CProjectAttributesSheet(CCorvelMarqueeApp& app, QWidget* parent)
    : QDialog(parent),
      m_ui(std::make_unique<Ui::CProjectAttributesSheet>()),
      m_app(app),
      m_extended(app.IsExtendedDevice()),
      m_edit(app.Attributes(), app.Tags())
{
    m_ui->setupUi(this);
    // Pairs each page with its widget from the form. It serves only to find widgets, and the tab
    // order comes from AttributePages instead.
    const std::pair<AttributePage, QWidget*> all[] = {
        {AttributePage::GENERAL, m_ui->generalPage},
        {AttributePage::PRINTER, m_ui->printerPage},
        {AttributePage::CLOCK, m_ui->clockPage},
        {AttributePage::MARQUEE_TO_PLC, m_ui->marqueeToPlcPage},
        {AttributePage::PLC_TO_MARQUEE, m_ui->plcToMarqueePage},
        {AttributePage::PORTS, m_ui->portsPage},
        {AttributePage::STATUS_MESSAGES, m_ui->statusPage},
    };
    // The form holds every page. All tabs are removed first, so that only the pages this device
    // lists are added back, in AttributePages order. removeTab does not delete the widgets.
    while (m_ui->pages->count() > 0)
        m_ui->pages->removeTab(0);
    // m_pages gets one entry per added tab, in tab order, so a tab index is also an index into
    // m_pages. CurrentPage, ShowPage and OnPageChanged all depend on this.
    for (const AttributePage page : AttributePages(m_extended)) {
        for (const auto& [which, widget] : all)
            if (which == page) {
                m_ui->pages->addTab(widget, AttributePageTitle(page));
                m_pages.emplace_back(page, widget);
            }
    }
    // Pages the device does not list are hidden but not deleted. The set-up methods below still
    // fill their controls, and StoreFields still reads some of them.
    for (const auto& [which, widget] : all)
        if (m_ui->pages->indexOf(widget) < 0)
            widget->hide();

    // SetUpClock sets its radio buttons before it connects toggled, so the first fill does not
    // reload tag controls that SetUpTagControls has not yet attached.
    SetUpGeneral();
    SetUpPrinter();
    SetUpClock();
    SetUpTagControls();
    SetUpPorts();
    SetUpStatus();

    // Every page's tab in sight: a sheet hides none behind scroll arrows.
    m_ui->pages->setUsesScrollButtons(false);
    // Index 0 is set before currentChanged is connected, so OnPageChanged does not run for it, and
    // m_currentTab already starts at 0.
    m_ui->pages->setCurrentIndex(0);
    connect(m_ui->pages, &QTabWidget::currentChanged, this, &CProjectAttributesSheet::OnPageChanged);
    connect(m_ui->buttons, &QDialogButtonBox::accepted, this, &CProjectAttributesSheet::accept);
    connect(m_ui->buttons, &QDialogButtonBox::rejected, this, &CProjectAttributesSheet::reject);
    InstallDialogHelp(*this, app, helptopic::kProjectAttributes, m_ui->buttons);
}

CProjectAttributesSheet::~CProjectAttributesSheet() = default;

// MESSAGE_INTERVAL has no box on this sheet and gives nullptr. SetUpGeneral's table leaves it out
// because that method dereferences the result.
CRangeSpinBox* CProjectAttributesSheet::FieldBox(AttributeField field) const
{
    switch (field) {
    case AttributeField::PRIORITY_DISPLAY_TIME:
        return m_ui->priorityTime;
    case AttributeField::PRIORITY_LIST_SIZE:
        return m_ui->priorityList;
    case AttributeField::NORMAL_DISPLAY_TIME:
        return m_ui->normalTime;
    case AttributeField::NORMAL_LIST_SIZE:
        return m_ui->normalList;
    case AttributeField::BLINK_ON_TIME:
        return m_ui->blinkOn;
    case AttributeField::BLINK_OFF_TIME:
        return m_ui->blinkOff;
    case AttributeField::POWER_UP_INTERVAL:
        return m_ui->powerUpInterval;
    case AttributeField::STATUS_GROUP:
        return m_ui->statusGroup;
    case AttributeField::STATUS_UNIT:
        return m_ui->statusUnit;
    case AttributeField::MESSAGE_INTERVAL:
        break;
    }
    return nullptr;
}

// Any role not listed, including any added later, gives nullptr.
CSystemTagControl* CProjectAttributesSheet::TagControl(AttributeTag role) const
{
    switch (role) {
    case AttributeTag::YEAR:
        return m_ui->yearTag;
    case AttributeTag::MONTH:
        return m_ui->monthTag;
    case AttributeTag::DAY:
        return m_ui->dayTag;
    case AttributeTag::HOUR:
        return m_ui->hourTag;
    case AttributeTag::MINUTE:
        return m_ui->minuteTag;
    case AttributeTag::SECONDS:
        return m_ui->secondsTag;
    case AttributeTag::WATCHDOG:
        return m_ui->watchdogTag;
    case AttributeTag::LOW_BATTERY:
        return m_ui->lowBatteryTag;
    case AttributeTag::INCREMENT_CLOCK:
        return m_ui->incrementTag;
    case AttributeTag::DECREMENT_CLOCK:
        return m_ui->decrementTag;
    default:
        return nullptr;
    }
}

void CProjectAttributesSheet::SetUpGeneral()
{
    const CProjectAttributes& a = m_edit.Attributes();
    // Each field with a box, paired with its stored value.
    const std::pair<AttributeField, int> fields[] = {
        {AttributeField::PRIORITY_DISPLAY_TIME, a.PriorityDisplayTime()},
        {AttributeField::PRIORITY_LIST_SIZE, a.PriorityListSize()},
        {AttributeField::NORMAL_DISPLAY_TIME, a.NormalDisplayTime()},
        {AttributeField::NORMAL_LIST_SIZE, a.NormalListSize()},
        {AttributeField::BLINK_ON_TIME, a.BlinkOnTime()},
        {AttributeField::BLINK_OFF_TIME, a.BlinkOffTime()},
        {AttributeField::POWER_UP_INTERVAL, a.PowerUpInterval()},
        {AttributeField::STATUS_GROUP, a.StatusGroup()},
        {AttributeField::STATUS_UNIT, a.StatusUnit()},
    };
    for (const auto& [field, value] : fields) {
        CRangeSpinBox* box = FieldBox(field);
        const FieldRange range = AttributeFieldRange(field);
        // The range is set before the value because QSpinBox clamps setValue to the current range.
        // In the other order, a stored value outside the form's default range would be cut.
        box->SetRange(range.minimum, range.maximum, range.maxDigits);
        box->setValue(value);
        // A copy: clang refuses to capture a structured binding.
        const AttributeField checked = field;
        // The box accepts edited text only when CheckAttributeFieldText returns a value for this
        // field.
        box->SetTextCheck([checked](const QString& text) { return CheckAttributeFieldText(checked, text).has_value(); });
    }
}

void CProjectAttributesSheet::SetUpPrinter()
{
    const CProjectAttributes& a = m_edit.Attributes();
    m_ui->baudRate->addItems(BaudRateTexts());
    // A stored baud-rate index past the end of the list shows the entry at index 3 instead.
    m_ui->baudRate->setCurrentIndex(a.PrinterBaudRate() < BaudRateTexts().size() ? a.PrinterBaudRate() : 3);
    // Parity codes 0, 1 and 2 select none, odd and even. StoreFields writes the same codes back.
    m_ui->parityNone->setChecked(a.PrinterParity() == 0);
    m_ui->parityOdd->setChecked(a.PrinterParity() == 1);
    m_ui->parityEven->setChecked(a.PrinterParity() == 2);
    // A data-bits byte of 0 means 7 bits and any other value means 8. The same zero/nonzero rule
    // applies to the stop bits and the three line options below, and StoreFields writes them back
    // as 0 or 1.
    m_ui->dataBits7->setChecked(a.PrinterDataBits() == 0);
    m_ui->dataBits8->setChecked(a.PrinterDataBits() != 0);
    m_ui->stopBits1->setChecked(a.PrinterStopBits() == 0);
    m_ui->stopBits2->setChecked(a.PrinterStopBits() != 0);
    m_ui->rs485->setChecked(a.SelectRs485() != 0);
    m_ui->requireCts->setChecked(a.RequireCts() != 0);
    m_ui->controlRts->setChecked(a.ControlRts() != 0);
}

void CProjectAttributesSheet::SetUpClock()
{
    // A clock-source byte of 0 means internal and any other value means external.
    const bool internal = m_edit.Attributes().ClockSourceByte() == 0;
    m_ui->internalClock->setChecked(internal);
    m_ui->externalClock->setChecked(!internal);
    // Extended marquees always take their clock from the PLC.
    m_ui->internalClock->setEnabled(!m_extended);
    m_ui->externalClock->setEnabled(!m_extended);
    // toggled fires on each change of the internal button, whether it turns on or off. The edit's
    // clock source is set first, then the six date and time tag controls reload. The watchdog,
    // battery and clock-step controls are left as they are.
    connect(m_ui->internalClock, &QRadioButton::toggled, this, [this](bool on) {
        m_edit.SetClockSource(on ? ClockSource::INTERNAL : ClockSource::EXTERNAL);
        for (const AttributeTag role : {AttributeTag::YEAR, AttributeTag::MONTH, AttributeTag::DAY, AttributeTag::HOUR,
                                        AttributeTag::MINUTE, AttributeTag::SECONDS})
            TagControl(role)->Reload();
    });
}

void CProjectAttributesSheet::SetUpTagControls()
{
    // Each role with the label that Attach gets for its control.
    const std::pair<AttributeTag, const char*> controls[] = {
        {AttributeTag::YEAR, "Year Tag"},
        {AttributeTag::MONTH, "Month Tag"},
        {AttributeTag::DAY, "Day Tag"},
        {AttributeTag::HOUR, "Hour Tag"},
        {AttributeTag::MINUTE, "Minute Tag"},
        {AttributeTag::SECONDS, "Seconds Tag"},
        {AttributeTag::WATCHDOG, "WatchDog Tag"},
        {AttributeTag::LOW_BATTERY, "LowBattery Tag"},
        {AttributeTag::INCREMENT_CLOCK, "Increment Clock Tag"},
        {AttributeTag::DECREMENT_CLOCK, "Decrement Clock Tag"},
    };
    // The controls are gathered first so that each handler below can hold its own copy of the full
    // list.
    std::vector<CSystemTagControl*> all;
    for (const auto& [role, label] : controls) {
        all.push_back(TagControl(role));
        all.back()->Attach(m_edit, role, QString::fromLatin1(label));
    }
    // A tag made for one role may serve another.
    for (CSystemTagControl* control : all)
        connect(control, &CSystemTagControl::tagAdded, this, [all, control] {
            for (CSystemTagControl* other : all)
                if (other != control)
                    other->Reload();
        });
    // On extended devices the low-battery control is hidden, but it stays attached like the rest.
    m_ui->lowBatteryLabel->setVisible(!m_extended);
    m_ui->lowBatteryTag->setVisible(!m_extended);
}

void CProjectAttributesSheet::SetUpPorts()
{
    const CProjectAttributes& a = m_edit.Attributes();
    // The list order must follow the PortRole numbering, because role is used both as the index
    // into lists and as the PortRole. LeavePage reads the lists in the same order.
    QComboBox* const lists[] = {m_ui->computerPort, m_ui->plc1Port, m_ui->plc2Port, m_ui->printerPort,
                                m_ui->slavePort};
    for (int role = 0; role < kPortRoleCount; ++role) {
        lists[role]->addItems(PortNames());
        const std::uint8_t code = a.Port(PortRole(role));
        // The combo index is the port code. A code past the end of PortNames shows the first
        // entry.
        lists[role]->setCurrentIndex(code < PortNames().size() ? code : 0);
    }
    // The second PLC's port is not chosen here.
    m_ui->plc2PortLabel->hide();
    // It is still filled above, and LeavePage still reads and stores its index.
    m_ui->plc2Port->hide();
}

void CProjectAttributesSheet::SetUpStatus()
{
    const CProjectAttributes& a = m_edit.Attributes();
    m_ui->topStick->addItems(StickTexts());
    m_ui->bottomStick->addItems(StickTexts());
    m_ui->topStick->setCurrentIndex(StickRow(a.TopStick()));
    m_ui->bottomStick->setCurrentIndex(StickRow(a.BottomStick()));
    m_ui->includeFrame->setChecked(a.IncludeFrameInformation());
    // Group and unit appear only on non-extended devices, and the network list only on extended
    // ones. StoreFields follows the same split.
    for (QWidget* groupAndUnit : std::initializer_list<QWidget*>{m_ui->groupLabel, m_ui->statusGroup, m_ui->unitLabel,
                                                                 m_ui->statusUnit})
        groupAndUnit->setVisible(!m_extended);
    m_ui->networkList->setVisible(m_extended);
    if (!m_extended)
        return;
    m_ui->destinationGroup->setTitle(QStringLiteral("Error Messages will be displayed on this Marquee or Marquee Group"));
    const CMarqueeGroups& groups = m_app.Groups();
    // Each marquee group becomes a list item holding its identifier under kIdentifierRole. The
    // group whose identifier matches the stored status network becomes current. If none matches,
    // no item is current, and StoreFields then leaves the network id unchanged.
    for (const CMarqueeComGroup& entry : groups.Entries()) {
        auto* item = new QListWidgetItem(entry.name, m_ui->networkList);
        item->setData(kIdentifierRole, int(entry.identifier));
        if (entry.identifier == a.StatusNetworkId())
            m_ui->networkList->setCurrentItem(item);
    }
}

std::vector<AttributePage> CProjectAttributesSheet::Pages() const
{
    std::vector<AttributePage> pages;
    for (const auto& [page, widget] : m_pages)
        pages.push_back(page);
    return pages;
}

AttributePage CProjectAttributesSheet::CurrentPage() const
{
    // currentIndex is -1 only when no tab exists. The max makes it read as the first entry.
    return m_pages[std::size_t(std::max(m_ui->pages->currentIndex(), 0))].first;
}

// setCurrentIndex emits currentChanged at once, so OnPageChanged may refuse and switch back before
// this returns. Comparing the index afterwards tells whether the page was really shown. A page
// that is not on the sheet gives false.
bool CProjectAttributesSheet::ShowPage(AttributePage page)
{
    for (std::size_t tab = 0; tab < m_pages.size(); ++tab)
        if (m_pages[tab].first == page) {
            m_ui->pages->setCurrentIndex(int(tab));
            return m_ui->pages->currentIndex() == int(tab);
        }
    return false;
}

// currentChanged reports only the new index, so m_currentTab remembers which tab was last accepted
// in order to know which page is being left.
void CProjectAttributesSheet::OnPageChanged(int index)
{
    const int left = m_currentTab;
    if (left == index)
        return;
    // When the page being left refuses, the old tab is selected again with signals blocked, so
    // this handler does not run again for that change, and m_currentTab keeps the old tab.
    if (left >= 0 && left < int(m_pages.size()) && !LeavePage(m_pages[std::size_t(left)].first)) {
        const QSignalBlocker blocker(m_ui->pages);
        m_ui->pages->setCurrentIndex(left);
        return;
    }
    m_currentTab = index;
}

bool CProjectAttributesSheet::LeavePage(AttributePage page)
{
    // Only the Ports page has a check. Every other page can always be left.
    if (page != AttributePage::PORTS)
        return true;
    // The combo indexes are read as port codes, one per role, in the same order SetUpPorts filled
    // them.
    PortAssignments ports{};
    QComboBox* const lists[] = {m_ui->computerPort, m_ui->plc1Port, m_ui->plc2Port, m_ui->printerPort,
                                m_ui->slavePort};
    for (int role = 0; role < kPortRoleCount; ++role)
        ports[std::size_t(role)] = std::uint8_t(lists[role]->currentIndex());
    // On any conflict the page stays, and the edit keeps its earlier ports.
    if (CheckPortAssignments(ports) != PortConflict::NONE)
        return false;
    // The ports reach the edit only through a passed check, either when the tab is left or when OK
    // is pressed on this page. A sheet whose Ports tab is never opened keeps the loaded ports.
    m_edit.Attributes().SetPorts(ports);
    return true;
}

void CProjectAttributesSheet::StoreFields()
{
    CProjectAttributes& a = m_edit.Attributes();
    a.SetPriorityDisplayTime(std::uint8_t(m_ui->priorityTime->value()));
    a.SetPriorityListSize(std::uint8_t(m_ui->priorityList->value()));
    a.SetNormalDisplayTime(std::uint8_t(m_ui->normalTime->value()));
    a.SetNormalListSize(std::uint8_t(m_ui->normalList->value()));
    a.SetBlinkOnTime(std::uint8_t(m_ui->blinkOn->value()));
    a.SetBlinkOffTime(std::uint8_t(m_ui->blinkOff->value()));
    a.SetPowerUpInterval(std::uint8_t(m_ui->powerUpInterval->value()));
    // Printer settings, status group and status unit are written only for non-extended devices.
    // Extended devices write the network id instead, and only when an item is current.
    if (!m_extended) {
        a.SetPrinterBaudRate(std::uint8_t(m_ui->baudRate->currentIndex()));
        // Odd gives 1, even gives 2, and anything else gives 0, the same codes SetUpPrinter reads.
        a.SetPrinterParity(m_ui->parityOdd->isChecked() ? 1 : m_ui->parityEven->isChecked() ? 2 : 0);
        a.SetPrinterDataBits(m_ui->dataBits8->isChecked() ? 1 : 0);
        a.SetPrinterStopBits(m_ui->stopBits2->isChecked() ? 1 : 0);
        a.SetSelectRs485(m_ui->rs485->isChecked() ? 1 : 0);
        a.SetRequireCts(m_ui->requireCts->isChecked() ? 1 : 0);
        a.SetControlRts(m_ui->controlRts->isChecked() ? 1 : 0);
        a.SetStatusGroup(std::uint8_t(m_ui->statusGroup->value()));
        a.SetStatusUnit(std::uint16_t(m_ui->statusUnit->value()));
    } else if (const QListWidgetItem* chosen = m_ui->networkList->currentItem()) {
        a.SetStatusNetworkId(std::uint16_t(chosen->data(kIdentifierRole).toInt()));
    }
    a.SetTopStick(std::uint8_t(m_ui->topStick->currentIndex()));
    a.SetBottomStick(std::uint8_t(m_ui->bottomStick->currentIndex()));
    a.SetIncludeFrameInformation(m_ui->includeFrame->isChecked());
}

void CProjectAttributesSheet::accept()
{
    // OK does not change the tab, so OnPageChanged never checks the current page. That check runs
    // here, and a refusal keeps the dialog open with nothing stored.
    if (!LeavePage(CurrentPage()))
        return;
    StoreFields();
    QDialog::accept();
}

void RunProjectAttributes(CCorvelMarqueeApp& app, QWidget* parent, CProjectUndo* undo)
{
    CProjectAttributesSheet sheet(app, parent);
    // A cancelled sheet is discarded together with its edit, so the app is left untouched.
    if (sheet.exec() != QDialog::Accepted)
        return;
    // Only an accepted sheet's edit is handed to CommitProjectAttributes.
    CommitProjectAttributes(app, sheet.Edit(), parent, undo);
}
