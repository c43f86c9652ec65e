#pragma once

#include <QString>

#include "messages/ledlayout.h"

// The preview's choices without a screen: the sign's size (a preset or W × H
// sticks), the scroll bars it needs, and the animation periods.
class CMsgPreviewLogic final {
public:
    static constexpr int kMaxSticks = 16;
    static constexpr int kStickColumns = 20;
    static constexpr int kMaxWidthSticks = 16;
    static constexpr int kMaxHeightSticks = 8;
    static constexpr int kPaneLines = 4;
    static constexpr int kPaneColumns = 20;
    static constexpr int kPresetCount = 4;

    struct ScrollBarRange {
        bool visible = false;
        int maximum = 1;  // the minimum is always 1
        bool operator==(const ScrollBarRange&) const = default;
    };

    // modelName fills the message that refuses more than 16 sticks.
    explicit CMsgPreviewLogic(QString modelName) : m_modelName(std::move(modelName)) {}

    // Entry 0: 8 lines of 80 columns; 1, 2 and 3: 2 × 20, 4 × 20 and 4 × 40.
    static LedGeometry PresetGeometry(int entry);
    static QString PresetName(int entry);
    void ChoosePreset(int entry);
    int Preset() const { return m_preset; }

    // The custom size in sticks, each counted from 1. A change that makes more
    // than 16 sticks shows the message, keeps the previous value and returns false.
    void SetCustom(bool on) { m_custom = on; }
    bool IsCustom() const { return m_custom; }
    bool SetCustomWidth(int sticks);
    bool SetCustomHeight(int sticks);
    int CustomWidth() const { return m_customWidth; }
    int CustomHeight() const { return m_customHeight; }

    LedGeometry Geometry() const;
    // The largest text block, in units: text beyond the sign stays in reach of
    // the scroll bars, so that it can be seen outlined.
    void SetContentExtent(const LedGeometry& extent) { m_content = extent; }
    // The sign, grown to the text that does not fit it.
    LedGeometry Extent() const;
    // A pane shows at most 4 lines and 20 columns; the bars reach the rest.
    ScrollBarRange VerticalBar() const;
    ScrollBarRange HorizontalBar() const;
    // LEDs of the sign a pane shows, in units.
    int PaneLines() const;
    int PaneColumns() const;

    // Milliseconds between steps: a block's scroll rate, a blink time of the
    // project attributes (tenths).
    static int ScrollPeriod(int scrollRate) { return (scrollRate + 5) * 10; }
    static int BlinkPeriod(int tenths) { return (tenths + 5) * 10; }

    // The note on text the chosen sign cannot show; empty when everything fits.
    static QString FitNote(const QString& blockName, const LedBlockLayout& layout, const LedGeometry& geometry);

private:
    bool AcceptSticks(int width, int height) const;

    QString m_modelName;
    int m_preset = 2;
    bool m_custom = false;
    int m_customWidth = 1;
    int m_customHeight = 4;
    LedGeometry m_content{0, 0};
};
