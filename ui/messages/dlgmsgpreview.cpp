/*
 * Simulates a message on an LED sign. The active text, and the inactive text when it is allowed,
 * are laid out with sample tag values and drawn in two LED panes, animated by scroll, blink and
 * clock timers. Relayout rebuilds both layouts from the current values and calls ApplySign.
 * ApplySign sizes the sign through CMsgPreviewLogic, sets up the panes and scroll bars and writes
 * the fit notes. The size controls feed CMsgPreviewLogic, and edits in the samples table change
 * the values the layout uses.
 */
#include "ui/messages/dlgmsgpreview.h"

#include <QHeaderView>
#include <QScrollBar>

#include "app/corvelmarqueeapp.h"
#include "messages/bzmsglist.h"
#include "project/projectattributes.h"
#include "ui/messages/ledpane.h"
#include "ui_dlgmsgpreview.h"

namespace {

// Columns of the samples table: the tag name in 0, the editable value in 1.
enum SampleColumn { TAG_COLUMN, VALUE_COLUMN };
// The value item carries its tag's index under this role, so an edit can be traced back to its
// tag.
constexpr int kTagIndexRole = Qt::UserRole + 1;

CLedPane::Motion MotionOf(const CBZMsgProp& block)
{
    // Only left and up scrolling animate; every other mode is drawn still.
    switch (block.Mode()) {
    case CBZMsgProp::ScrollMode::SCROLL_LEFT:
        return CLedPane::Motion::Left;
    case CBZMsgProp::ScrollMode::SCROLL_UP:
        return CLedPane::Motion::Up;
    default:
        return CLedPane::Motion::None;
    }
}

}  // namespace

CDlgMsgPreview::CDlgMsgPreview(const CBZMsg& message, const CTagDatabase& tags, const QString& modelName,
                               Timing timing, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::CDlgMsgPreview>()), m_message(message), m_values(tags),
      m_logic(modelName), m_timing(timing)
{
    m_ui->setupUi(this);
    setWindowTitle(QStringLiteral("Message Preview - Message #%1").arg(m_message.number));
    // The sample values start at the current time, which the clock timer then advances.
    m_values.SetMoment(QDateTime::currentDateTime());
    FillChoices();
    FillSamples();
    m_ui->inactiveGroup->setVisible(m_message.allowInactiveText);

    for (QScrollBar* bar : {m_ui->activeVerticalBar, m_ui->activeHorizontalBar, m_ui->inactiveVerticalBar,
                            m_ui->inactiveHorizontalBar}) {
        // A page step of 1 makes a click in the trough move one position, like an arrow.
        bar->setPageStep(1);
        // Reachable by keyboard: the arrow keys move over a large sign.
        bar->setFocusPolicy(Qt::StrongFocus);
        // A move of any of the four bars updates both panes, each from its own pair of bars.
        connect(bar, &QScrollBar::valueChanged, this, [this] {
            m_ui->activePane->SetScrollPosition(m_ui->activeHorizontalBar->value(), m_ui->activeVerticalBar->value());
            m_ui->inactivePane->SetScrollPosition(m_ui->inactiveHorizontalBar->value(), m_ui->inactiveVerticalBar->value());
        });
    }
    connect(&m_activeScroll, &QTimer::timeout, m_ui->activePane, &CLedPane::Step);
    connect(&m_inactiveScroll, &QTimer::timeout, m_ui->inactivePane, &CLedPane::Step);
    m_blinkOn.setSingleShot(true);
    m_blinkOff.setSingleShot(true);
    // Blinking alternates two single-shot timers. When the on timer expires, the blink text is
    // hidden and the off timer starts; when the off timer expires, the text is shown again and the
    // on timer starts.
    connect(&m_blinkOn, &QTimer::timeout, this, [this] { OnBlinkTimer(false); });
    connect(&m_blinkOff, &QTimer::timeout, this, [this] { OnBlinkTimer(true); });
    // The clock commands follow the time, a second at a time.
    connect(&m_clock, &QTimer::timeout, this, [this] {
        // Once SetMoment has fixed the time, clock ticks no longer change it.
        if (!m_momentFixed) {
            m_values.SetMoment(QDateTime::currentDateTime());
            Relayout();
        }
    });
    m_clock.start(1000);

    Relayout();
    StartTimers();
}

CDlgMsgPreview::~CDlgMsgPreview() = default;

CLedPane& CDlgMsgPreview::ActivePane() const { return *m_ui->activePane; }
CLedPane& CDlgMsgPreview::InactivePane() const { return *m_ui->inactivePane; }
QScrollBar& CDlgMsgPreview::ActiveVerticalBar() const { return *m_ui->activeVerticalBar; }
QScrollBar& CDlgMsgPreview::ActiveHorizontalBar() const { return *m_ui->activeHorizontalBar; }
bool CDlgMsgPreview::InactiveShown() const { return !m_ui->inactiveGroup->isHidden(); }
QString CDlgMsgPreview::FitNote() const { return m_ui->fitNote->text(); }

void CDlgMsgPreview::FillChoices()
{
    // The handlers are connected only after the combos are filled and set, so filling triggers
    // none of them.
    m_updatingCombos = true;
    for (int entry = 0; entry < CMsgPreviewLogic::kPresetCount; ++entry)
        m_ui->sizeCombo->addItem(CMsgPreviewLogic::PresetName(entry));
    for (int sticks = 1; sticks <= CMsgPreviewLogic::kMaxWidthSticks; ++sticks)
        m_ui->widthCombo->addItem(QString::number(sticks));
    for (int sticks = 1; sticks <= CMsgPreviewLogic::kMaxHeightSticks; ++sticks)
        m_ui->heightCombo->addItem(QString::number(sticks));
    m_ui->sizeCombo->setCurrentIndex(m_logic.Preset());
    // Stick counts start at 1, so the row is the count minus 1; for example width 4 is row 3.
    m_ui->widthCombo->setCurrentIndex(m_logic.CustomWidth() - 1);
    m_ui->heightCombo->setCurrentIndex(m_logic.CustomHeight() - 1);
    // The stick lists become usable only when OnCustomToggled turns Custom on.
    m_ui->widthCombo->setEnabled(false);
    m_ui->heightCombo->setEnabled(false);
    m_updatingCombos = false;
    connect(m_ui->sizeCombo, &QComboBox::currentIndexChanged, this, [this](int entry) {
        if (m_updatingCombos)
            return;
        m_logic.ChoosePreset(entry);
        // If Custom was on, unchecking it runs OnCustomToggled first, so ApplySign may run twice.
        m_ui->customCheck->setChecked(false);
        ApplySign();
    });
    connect(m_ui->customCheck, &QCheckBox::toggled, this, &CDlgMsgPreview::OnCustomToggled);
    connect(m_ui->widthCombo, &QComboBox::currentIndexChanged, this, &CDlgMsgPreview::OnWidthChanged);
    connect(m_ui->heightCombo, &QComboBox::currentIndexChanged, this, &CDlgMsgPreview::OnHeightChanged);
}

void CDlgMsgPreview::OnCustomToggled(bool on)
{
    m_logic.SetCustom(on);
    m_ui->widthCombo->setEnabled(on);
    m_ui->heightCombo->setEnabled(on);
    m_ui->sizeCombo->setEnabled(!on);
    ApplySign();
}

void CDlgMsgPreview::OnWidthChanged(int index)
{
    if (m_updatingCombos)
        return;
    // A width the logic refuses puts the combo back on the logic's current width, with the flag
    // raised so this handler ignores that reset.
    if (!m_logic.SetCustomWidth(index + 1)) {
        m_updatingCombos = true;
        m_ui->widthCombo->setCurrentIndex(m_logic.CustomWidth() - 1);
        m_updatingCombos = false;
        return;
    }
    ApplySign();
}

void CDlgMsgPreview::OnHeightChanged(int index)
{
    if (m_updatingCombos)
        return;
    // Same rule as the width: a refused height snaps the combo back to the logic's value.
    if (!m_logic.SetCustomHeight(index + 1)) {
        m_updatingCombos = true;
        m_ui->heightCombo->setCurrentIndex(m_logic.CustomHeight() - 1);
        m_updatingCombos = false;
        return;
    }
    ApplySign();
}

void CDlgMsgPreview::ChoosePreset(int entry)
{
    m_ui->customCheck->setChecked(false);
    // If entry is already the current row, no change signal fires and the logic is not told again;
    // only Custom is cleared.
    m_ui->sizeCombo->setCurrentIndex(entry);
}

void CDlgMsgPreview::ChooseCustom(int widthSticks, int heightSticks)
{
    // Checking Custom first enables the stick lists. Each row change then goes through
    // OnWidthChanged or OnHeightChanged, which may refuse it.
    m_ui->customCheck->setChecked(true);
    m_ui->widthCombo->setCurrentIndex(widthSticks - 1);
    m_ui->heightCombo->setCurrentIndex(heightSticks - 1);
}

void CDlgMsgPreview::SetMoment(const QDateTime& moment)
{
    // The fixed moment holds for the rest of the dialog's life, since nothing clears the flag.
    m_momentFixed = true;
    m_values.SetMoment(moment);
    Relayout();
}

void CDlgMsgPreview::FillSamples()
{
    m_samples.setHorizontalHeaderLabels({QStringLiteral("Tag"), QStringLiteral("Value")});
    // Only tags found in the active or inactive text get a row; with none, the samples group is
    // hidden.
    m_embedded = m_values.EmbeddedTags({m_message.activeText.Text(), m_message.inactiveText.Text()});
    for (const CPreviewSampleValues::EmbeddedTag& tag : m_embedded) {
        auto* name = new QStandardItem(tag.name);  // the model owns its items
        name->setEditable(false);
        auto* value = new QStandardItem(m_values.ValueText(tag.index));
        value->setData(tag.index, kTagIndexRole);
        m_samples.appendRow({name, value});
    }
    m_ui->samplesView->setModel(&m_samples);
    m_ui->samplesView->verticalHeader()->hide();
    m_ui->samplesView->horizontalHeader()->setStretchLastSection(true);
    m_ui->samplesGroup->setVisible(!m_embedded.empty());
    // Rows are added before this connection, so only later edits reach OnSampleChanged.
    connect(&m_samples, &QStandardItemModel::itemChanged, this, &CDlgMsgPreview::OnSampleChanged);
}

void CDlgMsgPreview::OnSampleChanged(QStandardItem* item)
{
    // Only value cells carry a tag index; changes in the name column are ignored.
    if (item->column() != VALUE_COLUMN)
        return;
    // The index is narrowed to 16 bits and the text is passed as typed; the layouts are then
    // rebuilt to show it.
    m_values.SetValue(std::uint16_t(item->data(kTagIndexRole).toUInt()), item->text());
    Relayout();
}

void CDlgMsgPreview::Relayout()
{
    // Data commands in the text are replaced by the sample values' text for the current moment and
    // values.
    const auto dataText = [this](const QByteArray& command) { return m_values.DataText(command); };
    m_activeLayout = LayOutBody(m_message.activeText.Text(), dataText);
    m_inactiveLayout = LayOutBody(m_message.inactiveText.Text(), dataText);
    // Each layout is stored into its own text block of m_message before ApplySign reads those
    // blocks.
    m_activeLayout.StoreIn(m_message.activeText);
    m_inactiveLayout.StoreIn(m_message.inactiveText);
    ApplySign();
}

void CDlgMsgPreview::ApplySign()
{
    // The content takes the larger of the two layouts in each direction; for example active 2×40
    // and inactive 3×30 give 3 lines by 40 columns. The inactive text counts only when it is
    // allowed.
    LedGeometry content{m_activeLayout.height, m_activeLayout.width};
    if (m_message.allowInactiveText)
        content = {std::max(content.lines, m_inactiveLayout.height), std::max(content.columns, m_inactiveLayout.width)};
    m_logic.SetContentExtent(content);
    const LedGeometry sign = m_logic.Geometry();
    const CMsgPreviewLogic::ScrollBarRange vertical = m_logic.VerticalBar();
    const CMsgPreviewLogic::ScrollBarRange horizontal = m_logic.HorizontalBar();

    const PaneParts panes[] = {
        {m_ui->activePane, m_ui->activeVerticalBar, m_ui->activeHorizontalBar, &m_activeScroll, &m_message.activeText},
        {m_ui->inactivePane, m_ui->inactiveVerticalBar, m_ui->inactiveHorizontalBar, &m_inactiveScroll,
         &m_message.inactiveText}};
    for (const PaneParts& parts : panes) {
        // Each pane gets its own layout and block, but both share the same sign geometry and bar
        // ranges.
        const LedBlockLayout& layout = parts.pane == m_ui->activePane ? m_activeLayout : m_inactiveLayout;
        const CBZMsgProp& block = *parts.block;
        const CLedPane::Motion motion = MotionOf(block);
        // Scrolling up without frame info shows the lines down to the bottom line only.
        const int visibleLines = motion == CLedPane::Motion::Up && !block.IncludesFrameInfo() ? block.ScrollBottomLine() : 0;
        // Blinking is shown only for a still block, so a scrolling block never blinks in the
        // preview.
        parts.pane->SetBlock(layout, motion, block.Blinks() && motion == CLedPane::Motion::None, visibleLines);
        parts.pane->SetScrollLine(block.ScrollLine());
        parts.pane->SetSign(sign, m_logic.PaneLines(), m_logic.PaneColumns());
        for (const auto& [bar, range] : {std::pair{parts.vertical, vertical}, std::pair{parts.horizontal, horizontal}}) {
            // Bars count from 1, and a bar the logic hides is reset to 1 so its pane is not left
            // offset.
            bar->setRange(1, range.maximum);
            if (!range.visible)
                bar->setValue(1);
            bar->setVisible(range.visible);
        }
        // setRange may clamp a bar's value, so the pane is positioned from the bars only after the
        // ranges are set.
        parts.pane->SetScrollPosition(parts.horizontal->value(), parts.vertical->value());
    }

    QStringList notes;
    // An empty note means the text fits. The notes are joined one per line, and the label is
    // hidden when there are none.
    const QString active = CMsgPreviewLogic::FitNote(QStringLiteral("Active text"), m_activeLayout, sign);
    if (!active.isEmpty())
        notes << active;
    if (m_message.allowInactiveText) {
        const QString inactive = CMsgPreviewLogic::FitNote(QStringLiteral("InActive text"), m_inactiveLayout, sign);
        if (!inactive.isEmpty())
            notes << inactive;
    }
    m_ui->fitNote->setText(notes.join(QLatin1Char('\n')));
    m_ui->fitNote->setVisible(!notes.isEmpty());
    const QSize paneSize = m_ui->activePane->sizeHint();
    // The window resizes only when the pane's size hint changes, so a clock tick that leaves the
    // sign size alone does not resize it.
    if (paneSize != m_paneSize) {
        m_paneSize = paneSize;
        adjustSize();
    }
}

void CDlgMsgPreview::StartTimers()
{
    for (const auto& [timer, block] : {std::pair{&m_activeScroll, &m_message.activeText},
                                       std::pair{&m_inactiveScroll, &m_message.inactiveText}}) {
        // A scrolling block's timer starts at the period taken from its scroll rate; a still block
        // only stores that interval and is not started.
        const int period = CMsgPreviewLogic::ScrollPeriod(block->ScrollRate());
        if (block->Mode() != CBZMsgProp::ScrollMode::NO_SCROLL)
            timer->start(period);
        else
            timer->setInterval(period);
    }
    // The blink on and off times are in tenths and go through BlinkPeriod.
    m_blinkOn.setInterval(CMsgPreviewLogic::BlinkPeriod(m_timing.blinkOnTenths));
    m_blinkOff.setInterval(CMsgPreviewLogic::BlinkPeriod(m_timing.blinkOffTenths));
    // The cycle starts in the shown half, with the on timer.
    m_blinkOn.start();
}

void CDlgMsgPreview::OnBlinkTimer(bool turnOn)
{
    m_ui->activePane->SetBlinkShown(turnOn);
    m_ui->inactivePane->SetBlinkShown(turnOn);
    // The shown half lasts the on time, the dark half the off time.
    (turnOn ? m_blinkOn : m_blinkOff).start();
}

void ShowMessagePreview(CCorvelMarqueeApp& app, QWidget* parent, int number, bool powerUp)
{
    CBZMsgList& list = powerUp ? app.PowerUpMessages() : app.Messages();
    // A number outside 1..65535, or one missing from the chosen list, opens nothing.
    if (number < 1 || number > 65535 || !list.FindByNumber(std::uint16_t(number)))
        return;
    const CDlgMsgPreview::Timing timing{app.Attributes().BlinkOnTime(), app.Attributes().BlinkOffTime()};
    // The sign model name comes from the panel for the app's device type.
    CDlgMsgPreview dialog(list.GetCopyByNumber(std::uint16_t(number)), app.Tags(), app.Panel().ModelName(app.DeviceType()),
                          timing, parent);
    dialog.exec();
}
