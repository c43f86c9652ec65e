#pragma once

#include <QImage>
#include <QWidget>
#include <utility>

#include "messages/ledrenderer.h"

// One pane of the preview: the part of a text block's LED bitmap that the
// scroll bars select, moving while the block scrolls, with the characters that
// do not fit the sign outlined.
class CLedPane final : public QWidget {
    Q_OBJECT

public:
    enum class Motion { None, Left, Up };

    explicit CLedPane(QWidget* parent = nullptr);

    // A new block: its layout, how it moves, and the sign it is shown on.
    void SetBlock(const LedBlockLayout& layout, Motion motion, bool wholeBlockBlinks, int visibleLines);
    void SetSign(const LedGeometry& geometry, int paneLines, int paneColumns);
    // A block that scrolls left moves only the text line on the sign's scroll
    // line (from 1); the other lines stand. No such text line: all of it moves.
    void SetScrollLine(int line);
    // Scroll bar positions, from 1.
    void SetScrollPosition(int column, int line);
    // One step of the scroll animation: one LED column or row.
    void Step();
    void SetBlinkShown(bool shown);

    Motion BlockMotion() const { return m_motion; }
    const QImage& Frame(bool blinkShown) const { return blinkShown ? m_shown : m_hidden; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPoint BlockOrigin() const;
    QPoint StandingOrigin() const;
    // Rows (units from the block's top) that move: [first, end); all rows when empty.
    std::pair<int, int> MovingRows() const;
    bool Moves(const LedPlacedCharacter& placed) const;

    LedBlockLayout m_layout;
    QImage m_shown;
    QImage m_hidden;
    LedGeometry m_geometry;
    Motion m_motion = Motion::None;
    bool m_wholeBlockBlinks = false;
    int m_visibleLines = 0;  // 0: all of the pane
    int m_scrollLine = 0;
    int m_paneLines = 4;
    int m_paneColumns = 20;
    int m_column = 1;
    int m_line = 1;
    int m_step = 0;
    bool m_blinkShown = true;
};
