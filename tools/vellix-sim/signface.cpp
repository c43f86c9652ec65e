/*
 * Composes the sign face's LEDs for one text block at a given moment of its showing. Begin fixes a
 * background. SetContent renders the block's lines into a separate matrix. Compose redraws the
 * face from the background and copies the block's LEDs onto it, shifted for scrolling, centred per
 * line, clipped to the frame, or left out in a blink's off half. A line is 8 LED rows high and a
 * column unit 6 LEDs wide.
 */
#include "tools/vellix-sim/signface.h"

#include <algorithm>

namespace {

constexpr int kLedRowsPerLine = 8;
constexpr int kLedColumnsPerUnit = 6;

// The scroll timer's period, as the preview animates it: one LED a tick.
qint64 ScrollTickMs(int rate)
{
    // Rate 0 gives a 50 ms tick and rate 5 a 100 ms one.
    return qint64(rate + 5) * 10;
}

}  // namespace

CSignFace::CSignFace(const LedGeometry& geometry)
    : m_geometry(geometry),
      m_background(geometry.columns * kLedColumnsPerUnit, geometry.lines * kLedRowsPerLine),
      m_face(m_background)
{
}

CSignFace::Rows CSignFace::LineRows(int first, int last) const
{
    const int rows = m_face.Rows();
    Rows range{std::clamp((first - 1) * kLedRowsPerLine, 0, rows), std::clamp(last * kLedRowsPerLine, 0, rows)};
    if (range.top >= range.bottom)
        return {0, rows};
    return range;
}

CSignFace::Rows CSignFace::FrameRows() const
{
    if (!m_block || !m_block->IncludesFrameInfo())
        return {0, m_face.Rows()};
    return LineRows(m_block->FrameUpperRow(), m_block->FrameLowerRow());
}

void CSignFace::Begin(const std::optional<CBZMsgProp>& block)
{
    m_block = block;
    m_blockLeds = CLedMatrix();
    m_lines.clear();
    if (!block || block->ClearDisplay()) {
        m_background = CLedMatrix(m_face.Columns(), m_face.Rows());
    } else {
        m_background = m_face;
        const Rows frame = FrameRows();
        for (int row = frame.top; row < frame.bottom; ++row)
            for (int column = 0; column < m_background.Columns(); ++column)
                m_background.Set(column, row, CLedMatrix::kDark);
    }
    m_face = m_background;
}

void CSignFace::SetContent(const LedBlockLayout& layout)
{
    m_blockLeds = RenderLeds(layout);
    m_lines = layout.lines;
}

void CSignFace::Place(int srcTop, int srcBottom, int srcWidth, int x, int y, const Rows& clip)
{
    const int faceColumns = m_face.Columns();
    // The column range is cut so that x + column stays on the face, also for a negative x.
    const int firstColumn = std::max(0, -x);
    const int lastColumn = std::min(srcWidth, faceColumns - x);
    for (int srcRow = srcTop; srcRow < srcBottom; ++srcRow) {
        const int row = y + srcRow - srcTop;
        if (row < clip.top || row >= clip.bottom)
            continue;
        for (int column = firstColumn; column < lastColumn; ++column)
            m_face.Set(x + column, row, m_blockLeds.At(column, srcRow));
    }
}

void CSignFace::PlaceLines(int y, const Rows& clip)
{
    int srcTop = 0;
    for (const CBZMsgProp::LINE_PROP& line : m_lines) {
        const int rows = line.height * kLedRowsPerLine;
        const int width = line.width * kLedColumnsPerUnit;
        // Centring is per line: a 60-LED line on a 96-LED face starts at column 18, and a line
        // wider than the face starts at 0.
        const int x = m_block->CenterMessage() ? std::max(0, (m_face.Columns() - width) / 2) : 0;
        Place(srcTop, srcTop + rows, width, x, y + srcTop, clip);
        srcTop += rows;
    }
}

void CSignFace::Compose(qint64 shownForMs, qint64 blinkOnMs, qint64 blinkOffMs)
{
    // The period is at least 1 ms, which avoids a division by zero. With 500 on and 500 off, 1200
    // ms in gives 200, which falls in the on half.
    const qint64 period = std::max<qint64>(1, blinkOnMs + blinkOffMs);
    m_blinkShown = shownForMs % period < blinkOnMs;
    m_face = m_background;
    if (!m_block || m_blockLeds.Columns() == 0)
        return;
    const CBZMsgProp& block = *m_block;
    const int width = m_blockLeds.Columns();
    const int height = m_blockLeds.Rows();
    const qint64 step = shownForMs / ScrollTickMs(block.ScrollRate());
    if (block.EnableScrolling() && block.ScrollLeft()) {
        // The text comes in at the right edge; without repeats it stops once its end is in view.
        const int columns = m_face.Columns();
        const qint64 travel = block.ScrollRepeats() ? step % (columns + width) : step;
        // x falls from the face width one column per step, but not below min(0, columns - width).
        // Text narrower than the face stops at the left edge. Text 150 wide on a 96 face stops at
        // -54, with its end at the right edge. Repeating wraps over columns + width, so the text
        // leaves fully before it comes back.
        const int x = int(std::max<qint64>(columns - travel, std::min(0, columns - width)));
        const Rows rows = LineRows(block.ScrollLine(), m_geometry.lines);
        Place(0, height, width, x, rows.top, {rows.top, m_face.Rows()});
        return;
    }
    if (block.EnableScrolling()) {
        // Up through the lines from the top to the bottom line, from below.
        const Rows rows = LineRows(block.ScrollTopLine(), block.ScrollBottomLine());
        const int span = rows.bottom - rows.top;
        const qint64 travel = block.ScrollRepeats() ? step % (span + height) : step;
        // The same clamp works vertically. Lines start just below the scroll area and rise until
        // their top reaches its top, or until their bottom reaches its bottom when they are
        // taller.
        const int y = int(std::max<qint64>(rows.bottom - travel, std::min(rows.top, rows.bottom - height)));
        PlaceLines(y, rows);
        return;
    }
    // A blinking block is dark in the off half; scrolling takes precedence over it.
    if (block.Blinks() && !m_blinkShown)
        return;
    const Rows frame = FrameRows();
    PlaceLines(frame.top, frame);
}
