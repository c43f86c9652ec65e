/*
 * Builds the virtual sign's window: a face view that paints the sign's LEDs, with a tag table and
 * fields to set a tag by name beside it. A 33 ms precise timer drives Tick. Tick advances the sign
 * by the real milliseconds since the last tick, repaints the face, and refreshes the tag model
 * twice a second or when the program's tag count changes. The face view keeps its own pixel
 * buffer, filled in Repaint and only drawn in paintEvent. Setting a tag goes to the sign by name,
 * and a status line reports what happened.
 */
#include "tools/vellix-sim/signwindow.h"

#include <QCompleter>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "tools/vellix-sim/signtagmodel.h"
#include "tools/vellix-sim/virtualsign.h"

namespace {

constexpr int kFrameMs = 33;  // 30 frames a second
constexpr int kPanelMinimumWidth = 240;
constexpr qint64 kValueRefreshMs = 500;
// Room left on the screen beside the face for the window's margins and frame.
constexpr int kScreenMargin = 80;

// A sign wider or taller than the screen allows scrolls in its view, so that
// the tag panel stays on the screen beside it.
QSize FaceViewSize(const QSize& face, const QScrollArea& view)
{
    const QScreen* screen = view.screen();
    if (screen == nullptr)
        return face;
    const QRect available = screen->availableGeometry();
    // The face gets the screen's width less room for the panel and margins, so a 1920-pixel screen
    // shows at most 1920 - 240 - 80 = 1600 pixels of it; a smaller face keeps its own size.
    const int width = std::min(face.width(), available.width() - kPanelMinimumWidth - kScreenMargin);
    const int height = std::min(face.height(), available.height() - kScreenMargin);
    // A horizontal scroll bar appears when the face is cut, so its height is added to keep the
    // whole face height in view.
    const int scrollBar = width < face.width() ? view.horizontalScrollBar()->sizeHint().height() : 0;
    return {width, height + scrollBar};
}

}  // namespace

CSignFaceView::CSignFaceView(CVirtualSign& sign, QWidget* parent) : QWidget(parent), m_sign(sign)
{
    // paintEvent covers the whole widget itself, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The size stays fixed at the face's size; the scroll area decides how much of it shows.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    Repaint();
}

QSize CSignFaceView::sizeHint() const
{
    const CLedMatrix& leds = m_sign.Face().Leds();
    // Each LED takes kPixelsPerLed pixels each way.
    return {leds.Columns() * LedPixels::kPixelsPerLed, leds.Rows() * LedPixels::kPixelsPerLed};
}

void CSignFaceView::Repaint()
{
    // The sign paints into this view's buffer; the screen catches up in paintEvent.
    m_sign.Face().Paint(m_pixels);
    update();
}

void CSignFaceView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Black fills any part of the widget that the pixel buffer does not cover.
    painter.fillRect(rect(), Qt::black);
    // The QImage wraps m_pixels without copying them, each row being width × 4 bytes of ARGB32.
    const QImage image(reinterpret_cast<const uchar*>(m_pixels.argb.data()), m_pixels.width, m_pixels.height,
                       qsizetype(m_pixels.width) * 4, QImage::Format_ARGB32);
    painter.drawImage(QPoint(0, 0), image);
}

CSignWindow::CSignWindow(CVirtualSign& sign, QWidget* parent) : QWidget(parent), m_sign(sign)
{
    setWindowTitle(tr("Virtual Sign"));
    m_face = new CSignFaceView(sign, this);
    m_model = new CSignTagModel(sign, this);

    auto* tags = new QTableView(this);
    tags->setModel(m_model);
    tags->horizontalHeader()->setStretchLastSection(true);
    tags->verticalHeader()->hide();
    tags->setSelectionBehavior(QAbstractItemView::SelectRows);
    tags->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                          QAbstractItemView::AnyKeyPressed);

    m_tagName = new QLineEdit(this);
    // The completer offers the model's first column, which holds the tag names.
    m_tagName->setCompleter(new QCompleter(m_model, this));
    m_tagValue = new QLineEdit(this);
    auto* set = new QPushButton(tr("&Set"), this);
    set->setDefault(true);
    m_status = new QLabel(this);
    m_status->setWordWrap(true);

    auto* form = new QFormLayout;
    form->addRow(tr("&Tag:"), m_tagName);
    form->addRow(tr("&Value:"), m_tagValue);
    auto* panelArea = new QWidget(this);
    panelArea->setMinimumWidth(kPanelMinimumWidth);
    auto* panel = new QVBoxLayout(panelArea);
    panel->setContentsMargins(0, 0, 0, 0);
    panel->addWidget(tags, 1);
    panel->addLayout(form);
    panel->addWidget(set, 0, Qt::AlignRight);
    panel->addWidget(m_status);

    auto* faceView = new QScrollArea(this);
    faceView->setFrameShape(QFrame::NoFrame);
    faceView->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    faceView->setWidget(m_face);
    // The scroll area's minimum size fits the face, or as much of it as the screen allows.
    faceView->setMinimumSize(FaceViewSize(m_face->sizeHint(), *faceView));
    auto* faceColumn = new QVBoxLayout;
    faceColumn->addWidget(faceView);
    // The stretch keeps the face at the top when the panel is taller.
    faceColumn->addStretch(1);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(faceColumn);
    // Spare width goes to the panel.
    layout->addWidget(panelArea, 1);

    setTabOrder(tags, m_tagName);
    setTabOrder(m_tagName, m_tagValue);
    setTabOrder(m_tagValue, set);
    connect(set, &QPushButton::clicked, this, &CSignWindow::SetTag);
    connect(m_tagValue, &QLineEdit::returnPressed, this, &CSignWindow::SetTag);
    connect(&m_frames, &QTimer::timeout, this, &CSignWindow::Tick);
    m_frames.setTimerType(Qt::PreciseTimer);
    m_frames.start(kFrameMs);
    // m_lastMs starts at 0 to match this start, so the first tick advances the sign by the time
    // since construction.
    m_clock.start();
}

void CSignWindow::Tick()
{
    const qint64 now = m_clock.elapsed();
    // Values are shown twice a second, even when a frame comes late; a new program's tags at once.
    const bool newHalfSecond = now / kValueRefreshMs != m_lastMs / kValueRefreshMs;
    // Counted before Advance, since advancing may load a new program.
    const int rowsBefore = int(m_sign.Program().tags.entries.size());
    // The sign advances by the real time elapsed, so a late frame gives a longer step rather than
    // lost time.
    m_sign.Advance(now - m_lastMs);
    m_lastMs = now;
    m_face->Repaint();
    if (rowsBefore != int(m_sign.Program().tags.entries.size()) || newHalfSecond)
        m_model->Refresh();
}

void CSignWindow::SetTag()
{
    const QString name = m_tagName->text().trimmed();
    if (m_sign.SetTag(name, m_tagValue->text())) {
        m_status->setText(tr("%1 set to %2.").arg(name, m_tagValue->text()));
        m_model->Refresh();
    } else if (m_sign.Program().FindTagByName(name.toLatin1()) == nullptr) {
        m_status->setText(tr("The sign has no tag named \"%1\".").arg(name));
    } else {
        m_status->setText(tr("%1 does not take the value \"%2\".").arg(name, m_tagValue->text()));
    }
}
