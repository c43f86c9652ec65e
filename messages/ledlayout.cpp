/*
 * Turns a message body into placed characters and lines, measured in units of the smallest
 * character, checks them against a sign's size and hands them to a block. LayOutBody walks the
 * split body and drives LayoutBuilder, whose public size, colour and blink fields the commands set
 * directly. Add places a character on the open line, and EndLine closes that line and fixes the
 * rows of its characters. Lines stack downward, each starting at the combined height of the lines
 * before it.
 */
#include "messages/ledlayout.h"

#include <algorithm>

#include "messages/ledfont.h"

namespace {

class LayoutBuilder {
public:
    explicit LayoutBuilder(LedBlockLayout& layout) : m_layout(layout) {}

    void Add(std::uint8_t character)
    {
        const LedCharacterSize& cell = CLedFont::Size(m_size);
        LedPlacedCharacter placed;
        placed.character = {character, m_size, m_colour, m_blinks};
        placed.column = m_lineWidth;
        placed.line = int(m_layout.lines.size());
        placed.row = cell.unitsHigh;  // height for now; the row follows once the line is complete
        m_layout.characters.push_back(placed);
        m_lineWidth += cell.unitsWide;
        m_lineHeight = std::max(m_lineHeight, cell.unitsHigh);
    }

    void EndLine()
    {
        // An empty line takes the height of the size in force, so a bare line end still moves the
        // block down.
        if (m_lineHeight == 0)
            m_lineHeight = CLedFont::Size(m_size).unitsHigh;
        CBZMsgProp::LINE_PROP line;
        line.firstChar = m_lineStart;
        line.charCount = int(m_layout.characters.size()) - m_lineStart;
        line.width = m_lineWidth;
        line.height = m_lineHeight;
        for (int i = m_lineStart; i < int(m_layout.characters.size()); ++i) {
            LedPlacedCharacter& placed = m_layout.characters[std::size_t(i)];
            // This aligns bottoms: row = block height so far + line height − the character's own
            // height. At height 2, a line holding a size '0' (1 unit) and a size '2' (3 units)
            // puts the first at row 4 and the second at row 2.
            placed.row = m_layout.height + m_lineHeight - placed.row;
        }
        m_layout.lines.push_back(line);
        m_layout.width = std::max(m_layout.width, m_lineWidth);
        m_layout.height += m_lineHeight;
        m_lineStart = int(m_layout.characters.size());
        m_lineWidth = 0;
        m_lineHeight = 0;
    }

    char m_size = '0';
    char m_colour = '1';
    bool m_blinks = false;

private:
    LedBlockLayout& m_layout;
    int m_lineStart = 0;
    int m_lineWidth = 0;
    int m_lineHeight = 0;
};

}  // namespace

bool LedBlockLayout::Fits(const LedPlacedCharacter& placed, const LedGeometry& geometry)
{
    const LedCharacterSize& cell = CLedFont::Size(placed.character.size);
    // A size '1' character (2 units wide) at column 19 of a 20-column sign ends at 21 and fails.
    return placed.column + cell.unitsWide <= geometry.columns && placed.row + cell.unitsHigh <= geometry.lines;
}

std::vector<int> LedBlockLayout::LinesNotFitting(const LedGeometry& geometry) const
{
    std::vector<int> numbers;
    // Characters are appended line by line, so their line numbers never decrease, and comparing
    // with the last entry is enough to list each line once.
    for (const LedPlacedCharacter& placed : characters)
        if (!Fits(placed, geometry) && (numbers.empty() || numbers.back() != placed.line + 1))
            numbers.push_back(placed.line + 1);
    return numbers;
}

void LedBlockLayout::StoreIn(CBZMsgProp& block) const
{
    std::vector<CBZMsgProp::CHAR_PROP> chars;
    chars.reserve(characters.size());
    for (const LedPlacedCharacter& placed : characters)
        chars.push_back(placed.character);
    // Only the character properties go to the block, not their positions; the LINE1_PROP entries
    // are default ones, one per line.
    block.SetLayout(lines, std::move(chars), std::vector<CBZMsgProp::LINE1_PROP>(lines.size()));
}

LedBlockLayout LayOutBody(const TextBody& body, const LedDataText& dataText)
{
    LedBlockLayout layout;
    LayoutBuilder builder(layout);
    const std::vector<BodyItem> items = SplitBody(body);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const BodyItem& item = items[i];
        switch (item.kind) {
        case BodyItem::Character:
            builder.Add(item.value);
            break;
        case BodyItem::ReservedPosition:
            builder.Add(' ');
            break;
        case BodyItem::LineEnd:
            builder.EndLine();
            break;
        case BodyItem::Size:
            builder.m_size = char(item.value);
            break;
        case BodyItem::Colour:
            builder.m_colour = char(item.value);
            break;
        case BodyItem::Blink:
            builder.m_blinks = item.value != 0;
            break;
        case BodyItem::Data:
            // Without a dataText function, data commands show nothing; with one, each returned
            // character takes the current size, colour and blink state.
            if (dataText)
                for (const char character : dataText(body.mid(item.position, item.length)))
                    builder.Add(std::uint8_t(character));
            break;
        }
    }
    // A body that ends with its line end has no further line.
    const bool endsWithLineEnd = !items.empty() && items.back().kind == BodyItem::LineEnd;
    // An empty body still gets one line, as high as size '0'.
    if (!endsWithLineEnd || layout.lines.empty())
        builder.EndLine();
    return layout;
}
