#pragma once

#include <QtGlobal>
#include <optional>

#include "messages/bzmsgprop.h"
#include "messages/ledlayout.h"
#include "messages/ledrenderer.h"

// The LEDs of the sign's face while one text block is up: the block's LEDs
// placed by its frame, centring, scrolling and blinking at a moment of its
// showing, over what the face showed before unless the block clears it.
class CSignFace {
public:
    explicit CSignFace(const LedGeometry& geometry);

    const LedGeometry& Geometry() const { return m_geometry; }

    // A block comes up (none: the face goes dark). It keeps the rest of the
    // face as it was unless it clears the display; its own frame is cleared.
    void Begin(const std::optional<CBZMsgProp>& block);
    // The block's characters, laid out with their current data.
    void SetContent(const LedBlockLayout& layout);
    // The face shownForMs after the block came up; blink times in ms.
    void Compose(qint64 shownForMs, qint64 blinkOnMs, qint64 blinkOffMs);

    const CLedMatrix& Leds() const { return m_face; }
    // Blinking LEDs are lit in this half of the blink.
    bool BlinkShown() const { return m_blinkShown; }
    void Paint(LedPixels& pixels) const { PaintLedsInto(m_face, m_blinkShown, pixels); }

private:
    struct Rows {
        int top = 0;
        int bottom = 0;
    };
    // LED rows of the lines first..last (from 1), kept on the face.
    Rows LineRows(int first, int last) const;
    Rows FrameRows() const;
    // Copies the block's rows [srcTop, srcBottom) to the face at (x, y), only inside clip.
    void Place(int srcTop, int srcBottom, int srcWidth, int x, int y, const Rows& clip);
    void PlaceLines(int y, const Rows& clip);

    LedGeometry m_geometry;
    CLedMatrix m_background;
    CLedMatrix m_face;
    std::optional<CBZMsgProp> m_block;
    CLedMatrix m_blockLeds;
    std::vector<CBZMsgProp::LINE_PROP> m_lines;
    bool m_blinkShown = true;
};
