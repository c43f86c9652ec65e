/*
 * Holds the preview's sizing rules, with no screen involved. The sign's size is one of four
 * presets or a custom width × height in sticks, each stick 20 columns wide. Extent grows that size
 * to the largest text block, so overflowing text stays reachable. The scroll bars and the pane
 * size follow from the extent and the 4 × 20 pane. Custom size changes go through AcceptSticks,
 * which warns about and refuses more than 16 sticks.
 */
#include "ui/messages/msgpreviewlogic.h"

#include <QStringList>
#include <algorithm>
#include <array>

#include "base/showmessage.h"

namespace {

constexpr std::array<LedGeometry, CMsgPreviewLogic::kPresetCount> kPresets{{{8, 80}, {2, 20}, {4, 20}, {4, 40}}};

}  // namespace

LedGeometry CMsgPreviewLogic::PresetGeometry(int entry)
{
    // Entries out of range are clamped: -1 gives the 8 × 80 preset and 9 gives 4 × 40.
    return kPresets[std::size_t(std::clamp(entry, 0, kPresetCount - 1))];
}

QString CMsgPreviewLogic::PresetName(int entry)
{
    const LedGeometry geometry = PresetGeometry(entry);
    return QStringLiteral("%1 Lines x %2 Columns").arg(geometry.lines).arg(geometry.columns);
}

void CMsgPreviewLogic::ChoosePreset(int entry)
{
    m_preset = std::clamp(entry, 0, kPresetCount - 1);
    m_custom = false;
}

bool CMsgPreviewLogic::AcceptSticks(int width, int height) const
{
    // For example, width 4 × height 4 = 16 passes, while width 5 × height 4 = 20 shows the
    // warning.
    if (width * height <= kMaxSticks)
        return true;
    ShowMessage(IDS_MAX_16_STICKS, MessageBoxType::Ok | MessageBoxType::IconWarning, m_modelName);
    return false;
}

bool CMsgPreviewLogic::SetCustomWidth(int sticks)
{
    // The value is clamped before the check. A typed 20 becomes 16, and with the default height 4
    // that makes 64 sticks, so it is refused and the old width stays.
    sticks = std::clamp(sticks, 1, kMaxWidthSticks);
    if (!AcceptSticks(sticks, m_customHeight))
        return false;
    m_customWidth = sticks;
    return true;
}

bool CMsgPreviewLogic::SetCustomHeight(int sticks)
{
    sticks = std::clamp(sticks, 1, kMaxHeightSticks);
    if (!AcceptSticks(m_customWidth, sticks))
        return false;
    m_customHeight = sticks;
    return true;
}

LedGeometry CMsgPreviewLogic::Geometry() const
{
    // Height in sticks is lines and width is multiplied by 20. A custom 2 × 3 (width × height)
    // gives 3 lines of 40 columns.
    if (m_custom)
        return {m_customHeight, m_customWidth * kStickColumns};
    return PresetGeometry(m_preset);
}

LedGeometry CMsgPreviewLogic::Extent() const
{
    const LedGeometry sign = Geometry();
    return {std::max(sign.lines, m_content.lines), std::max(sign.columns, m_content.columns)};
}

CMsgPreviewLogic::ScrollBarRange CMsgPreviewLogic::VerticalBar() const
{
    const int lines = Extent().lines;
    return lines > kPaneLines ? ScrollBarRange{true, lines - (kPaneLines - 1)} : ScrollBarRange{};
}

CMsgPreviewLogic::ScrollBarRange CMsgPreviewLogic::HorizontalBar() const
{
    const int columns = Extent().columns;
    // For example, 80 columns gives a maximum of 61, so the last pane shows columns 61 to 80.
    return columns > kPaneColumns ? ScrollBarRange{true, columns - (kPaneColumns - 1)} : ScrollBarRange{};
}

int CMsgPreviewLogic::PaneLines() const
{
    // A small sign fills less than the pane; the 2 × 20 preset shows 2 lines.
    return std::min(Extent().lines, kPaneLines);
}

int CMsgPreviewLogic::PaneColumns() const
{
    return std::min(Extent().columns, kPaneColumns);
}

QString CMsgPreviewLogic::FitNote(const QString& blockName, const LedBlockLayout& layout, const LedGeometry& geometry)
{
    const std::vector<int> lines = layout.LinesNotFitting(geometry);
    if (lines.empty())
        return {};
    QStringList numbers;
    for (const int line : lines)
        numbers << QString::number(line);
    return QStringLiteral("%1: line %2 does not fit a sign of %3 lines x %4 columns (outlined).")
        .arg(blockName, numbers.join(QStringLiteral(", ")))
        .arg(geometry.lines)
        .arg(geometry.columns);
}
