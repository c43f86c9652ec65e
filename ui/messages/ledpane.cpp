/*
 * Draws one message text block as LED pixels on a simulated sign, scrolled and blinking. SetBlock
 * renders the block into two images at once, one lit and one unlit, so painting only places those
 * images. SetSign sizes the pane in character cells, SetScrollPosition moves the pane over the
 * sign, and each Step call moves the animation one LED. During a left scroll with a scroll line
 * set, only the text line holding that LED row moves while the rest stands. Characters that do not
 * fit the sign are outlined.
 */
#include "ui/messages/ledpane.h"

#include <QPainter>
#include <algorithm>

#include "messages/ledfont.h"

namespace {

constexpr int kColumnPixels = CLedFont::kUnitColumns * LedPixels::kPixelsPerLed;  // 24
constexpr int kLinePixels = CLedFont::kUnitRows * LedPixels::kPixelsPerLed;  // 32

QImage ToImage(const LedPixels& pixels)
{
    if (pixels.width == 0 || pixels.height == 0)
        return {};
    // The QImage only wraps the pixel buffer, so copy() gives it its own data; a zero width or
    // height returns a null image.
    return QImage(reinterpret_cast<const uchar*>(pixels.argb.data()), pixels.width, pixels.height,
                  qsizetype(pixels.width) * 4, QImage::Format_ARGB32)
        .copy();
}

}  // namespace

CLedPane::CLedPane(QWidget* parent) : QWidget(parent)
{
    // The paint event fills the whole pane black first, so nothing behind it needs drawing.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void CLedPane::SetBlock(const LedBlockLayout& layout, Motion motion, bool wholeBlockBlinks, int visibleLines)
{
    m_layout = layout;
    const CLedMatrix leds = RenderLeds(layout);
    m_shown = ToImage(PaintLeds(leds, true));
    m_hidden = ToImage(PaintLeds(leds, false));
    m_motion = motion;
    m_wholeBlockBlinks = wholeBlockBlinks;
    m_visibleLines = visibleLines;
    // The animation goes on where it was: a new sample value or a clock tick
    // does not start the scroll again.
    update();
}

// The pane's size is fixed to whole cells: 10 columns by 2 lines is 240 by 64 pixels.
void CLedPane::SetSign(const LedGeometry& geometry, int paneLines, int paneColumns)
{
    m_geometry = geometry;
    m_paneLines = paneLines;
    m_paneColumns = paneColumns;
    setFixedSize(sizeHint());
    update();
}

void CLedPane::SetScrollPosition(int column, int line)
{
    // Positions start at 1; 0 or less means the first column or line.
    m_column = std::max(column, 1);
    m_line = std::max(line, 1);
    update();
}

void CLedPane::Step()
{
    if (m_motion == Motion::None)
        return;
    // Through the sign and out again, then from the start.
    const int span = m_motion == Motion::Left ? m_geometry.columns * CLedFont::kUnitColumns + m_layout.width * CLedFont::kUnitColumns
                                              : m_geometry.lines * CLedFont::kUnitRows + m_layout.height * CLedFont::kUnitRows;
    // A span of zero keeps the block at step 0.
    m_step = span > 0 ? (m_step + 1) % span : 0;
    update();
}

void CLedPane::SetBlinkShown(bool shown)
{
    if (m_blinkShown == shown)
        return;
    m_blinkShown = shown;
    update();
}

void CLedPane::SetScrollLine(int line)
{
    m_scrollLine = line;
    update();
}

std::pair<int, int> CLedPane::MovingRows() const
{
    if (m_motion != Motion::Left || m_scrollLine < 1)
        return {0, 0};
    int top = 0;
    for (const CBZMsgProp::LINE_PROP& line : m_layout.lines) {
        if (m_scrollLine - 1 >= top && m_scrollLine - 1 < top + line.height)
            return {top, top + line.height};
        top += line.height;
    }
    return {0, 0};
}

bool CLedPane::Moves(const LedPlacedCharacter& placed) const
{
    if (m_motion == Motion::None)
        return false;
    const auto [first, end] = MovingRows();
    // An empty range means the whole block moves, so every character moves with it.
    return first == end || (placed.row >= first && placed.row < end);
}

QSize CLedPane::sizeHint() const
{
    return {m_paneColumns * kColumnPixels, m_paneLines * kLinePixels};
}

QPoint CLedPane::BlockOrigin() const
{
    // Where the block's top left lies on the sign, in pixels.
    QPoint origin;
    if (m_motion == Motion::Left)
        origin.setX((m_geometry.columns * CLedFont::kUnitColumns - m_step) * LedPixels::kPixelsPerLed);
    else if (m_motion == Motion::Up)
        origin.setY((m_geometry.lines * CLedFont::kUnitRows - m_step) * LedPixels::kPixelsPerLed);
    // The scroll bars move the pane over the sign.
    return origin - QPoint((m_column - 1) * kColumnPixels, (m_line - 1) * kLinePixels);
}

QPoint CLedPane::StandingOrigin() const
{
    return -QPoint((m_column - 1) * kColumnPixels, (m_line - 1) * kLinePixels);
}

void CLedPane::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    // With visible lines set, only that many lines at the top are drawn.
    const QRegion visible(0, 0, width(), m_visibleLines > 0 ? m_visibleLines * kLinePixels : height());
    const QPoint moving = BlockOrigin();
    const QPoint standing = StandingOrigin();
    const auto [first, end] = MovingRows();
    // While a blinking block is in its off phase, nothing of it is drawn.
    if (m_blinkShown || !m_wholeBlockBlinks) {
        if (first == end) {
            painter.setClipRegion(visible);
            painter.drawImage(m_motion == Motion::None ? standing : moving, Frame(m_blinkShown));
        } else {
            // The band's height is taken from the standing origin, since the line rows are counted
            // from the block's top, and the pane is split so the band shows the moving image and
            // the rest shows the standing one.
            const QRect band(0, standing.y() + first * kLinePixels, width(), (end - first) * kLinePixels);
            painter.setClipRegion(visible - band);
            painter.drawImage(standing, Frame(m_blinkShown));
            painter.setClipRegion(visible & band);
            painter.drawImage(moving, Frame(m_blinkShown));
        }
    }
    painter.setClipRegion(visible);
    // Text the sign cannot show is outlined where it lies.
    QPen pen(QColor(255, 255, 255, 200), 1, Qt::DashLine);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    for (const LedPlacedCharacter& placed : m_layout.characters) {
        // Characters that fit the sign get no outline.
        if (LedBlockLayout::Fits(placed, m_geometry))
            continue;
        const LedCharacterSize& size = CLedFont::Size(placed.character.size);
        const QPoint origin = Moves(placed) ? moving : standing;
        painter.drawRect(QRect(origin + QPoint(placed.column * kColumnPixels, placed.row * kLinePixels),
                               QSize(size.unitsWide * kColumnPixels - 1, size.unitsHigh * kLinePixels - 1)));
    }
    // The sign's edge, when the pane reaches it.
    painter.setPen(QPen(QColor(90, 90, 90), 1));
    const QRect sign(-(m_column - 1) * kColumnPixels, -(m_line - 1) * kLinePixels, m_geometry.columns * kColumnPixels,
                     m_geometry.lines * kLinePixels);
    painter.drawRect(sign.adjusted(0, 0, -1, -1));
}
