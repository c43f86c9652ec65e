/*
 * Renders a project's messages, power-up messages and tag database as pages, on any paged device
 * through PaintAll or into a PDF file through WritePdf. Each record is gathered by CBlockBuilder
 * as laid-out text items and rules, then drawn as one block at a CPrintPageCursor, which holds the
 * position on the page. CSectionPainter turns messages and tags into label and value fields.
 * PaintSection picks the section, limits messages to the chosen span and orders tags by name or
 * address. PrintSource holds pointers to the application's lists and tag database rather than
 * copies of them.
 */
#include "print/corvelmarqueeprintutil.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextLayout>
#include <QTextOption>
#include <memory>

#include "app/corvelmarqueeapp.h"
#include "base/showmessage.h"
#include "messages/bzmsglist.h"
#include "messages/messagetype.h"
#include "messages/textbody.h"
#include "messages/yesno.h"
#include "print/printpagecursor.h"
#include "tags/tagdatabase.h"

namespace {

// One line or paragraph of a block: a text, wrapped in its column, or a rule.
struct BlockItem {
    // The vertical space the item takes: for two columns, the taller of the two.
    double height = 0;
    // Shared, so that a field label is laid out once and drawn in every block.
    std::shared_ptr<const QTextLayout> label;
    double labelX = 0;
    std::unique_ptr<QTextLayout> value;
    double valueX = 0;
    // A rule draws a line across the page at the middle of its height instead of text.
    bool rule = false;
};

// Lays text out in width, breaking at words and, for a word longer than the
// column, anywhere: nothing runs past the column's edge.
std::unique_ptr<QTextLayout> LaidOut(const QString& text, const QFont& font, QPagedPaintDevice& device, double width)
{
    // The layout is made for the device, so its metrics match the printer's resolution. Each line
    // gets the full width and sits one line height plus the font's leading below the one before.
    auto layout = std::make_unique<QTextLayout>(text, font, &device);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout->setTextOption(option);
    // Caching lets the label layouts that are drawn in every block reuse their shaped glyphs.
    layout->setCacheEnabled(true);
    const double leading = QFontMetricsF(font, &device).leading();
    double y = 0;
    layout->beginLayout();
    for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += line.height() + leading;
    }
    layout->endLayout();
    return layout;
}

double HeightOf(const QTextLayout& layout, const QFont& font, QPagedPaintDevice& device)
{
    // An empty text still takes its line.
    return std::max(layout.boundingRect().height(), QFontMetricsF(font, &device).lineSpacing());
}

class CBlockBuilder {
public:
    explicit CBlockBuilder(CPrintPageCursor& cursor) : m_cursor(cursor) {}

    // label and ":  value" in the two columns of a block's fields. The labels
    // repeat in every block: each is laid out once.
    void Field(const QString& label, const QString& value, double indent, double labelWidth)
    {
        // The reference into the hash inserts a null entry on first use, which is then filled
        // once. The cached layout keeps the width it was first laid out with, so one label text
        // must always come with the same labelWidth.
        std::shared_ptr<const QTextLayout>& laidOut = m_labels[label];
        if (!laidOut)
            laidOut = LaidOut(label, m_cursor.BodyFont(), m_cursor.Device(), labelWidth - m_cursor.Units(5));
        Columns(laidOut, QStringLiteral(":  ") + value, indent, labelWidth);
    }

    // Two texts side by side, each wrapped in its own column.
    void Columns(const QString& label, const QString& value, double indent, double labelWidth)
    {
        Columns(LaidOut(label, m_cursor.BodyFont(), m_cursor.Device(), labelWidth - m_cursor.Units(5)), value, indent,
                labelWidth);
    }

    void Columns(std::shared_ptr<const QTextLayout> label, const QString& value, double indent, double labelWidth)
    {
        BlockItem item;
        // With Left 100, indent 20 and labelWidth 200, the label sits at 120 and the value at 320,
        // and the value wraps in the room from 320 to Right().
        const double labelX = m_cursor.Left() + indent;
        const double valueX = labelX + labelWidth;
        item.label = std::move(label);
        item.labelX = labelX;
        item.value = LaidOut(value, m_cursor.BodyFont(), m_cursor.Device(), m_cursor.Right() - valueX);
        item.valueX = valueX;
        // The taller column sets the height, so the next item starts below both.
        item.height = std::max(HeightOf(*item.label, m_cursor.BodyFont(), m_cursor.Device()),
                               HeightOf(*item.value, m_cursor.BodyFont(), m_cursor.Device()));
        m_items.push_back(std::move(item));
    }

    void Text(const QString& text, const QFont& font, double indent)
    {
        BlockItem item;
        item.labelX = m_cursor.Left() + indent;
        const double width = m_cursor.Right() - item.labelX;
        // A single column from the indent to the right margin; value stays null, so Draw skips it.
        item.label = LaidOut(text, font, m_cursor.Device(), width);
        item.height = HeightOf(*item.label, font, m_cursor.Device());
        m_items.push_back(std::move(item));
    }

    void Rule(double gap)
    {
        BlockItem item;
        item.rule = true;
        // The gap is the rule's whole height, and the line is drawn at its middle.
        item.height = gap;
        m_items.push_back(std::move(item));
    }

    // Draws the block on one page: on the next when it does not fit this one,
    // broken between its lines only when it is taller than a whole page.
    bool Draw()
    {
        // Sums the block's height for a single room request.
        double total = 0;
        for (const BlockItem& item : m_items)
            total += item.height;
        if (!m_cursor.EnsureRoom(total))
            return false;
        // Only a block taller than a whole page asks for room item by item, so any break falls
        // between its items.
        const bool split = total > m_cursor.PageRoom();
        QPainter& painter = m_cursor.Painter();
        for (BlockItem& item : m_items) {
            if (split && !m_cursor.EnsureRoom(item.height))
                return false;
            const double y = m_cursor.Y();
            if (item.rule) {
                QPen pen(Qt::black);
                pen.setWidthF(m_cursor.Units(1));
                painter.setPen(pen);
                const double lineY = y + item.height / 2;
                painter.drawLine(QPointF(m_cursor.Left(), lineY), QPointF(m_cursor.Right(), lineY));
                // Restores a plain black pen so that text drawn later does not take the rule's
                // width.
                painter.setPen(Qt::black);
            } else {
                if (item.label)
                    item.label->draw(&painter, QPointF(item.labelX, y));
                if (item.value)
                    item.value->draw(&painter, QPointF(item.valueX, y));
            }
            m_cursor.Advance(item.height);
        }
        // Clears the items for the next block but keeps the label cache.
        m_items.clear();
        return true;
    }

private:
    CPrintPageCursor& m_cursor;
    std::vector<BlockItem> m_items;
    // Field labels laid out, by text; every field of a section has the same label width.
    QHash<QString, std::shared_ptr<const QTextLayout>> m_labels;
};

QString BodyText(const CBZMsgProp& text, const CTagDatabase& tags)
{
    // Turns a stored message body into printable text through BodyToTokenText, which also receives
    // the tag database.
    return BodyToTokenText(text.Text(), tags);
}

QString DestinationName(const CBZMsg& message, const PrintSource& source)
{
    // With network addressing only the destination name is printed and the group and unit numbers
    // stay blank; without it, the reverse.
    return source.networkAddressing ? message.MarqueeGroupText(source.groupNames) : QString();
}

QString GroupNumber(const CBZMsg& message, const PrintSource& source)
{
    return source.networkAddressing ? QString() : QString::number(message.slaveGroup);
}

QString UnitNumber(const CBZMsg& message, const PrintSource& source)
{
    return source.networkAddressing ? QString() : QString::number(message.unit);
}

// The limits a message's condition compares with, as its trigger tag's values.
struct ConditionTexts {
    QString condition;
    QString minimum;
    QString maximum;
    QString value;
};

// Takes the texts from the message list's own columns, passing an empty group-name table. A
// discrete trigger tag gets only TRUE or FALSE. Otherwise column 7 is the minimum and column 8 the
// maximum when the condition uses a high limit, and column 7 alone is the value when it does not.
ConditionTexts ConditionOf(const CBZMsg& message, const CTagDatabase& tags)
{
    constexpr int kConditionColumn = 6;
    constexpr int kLowLimitColumn = 7;
    const QHash<std::uint32_t, QString> noGroups;
    ConditionTexts texts;
    texts.condition = CBZMsgList::ColumnText(message, kConditionColumn, false, tags, noGroups);
    const CTagList* tag = tags.FindTagByIndex(message.triggerTag);
    if (tag != nullptr && tag->dataType == DISCRETE) {
        texts.value = message.discreteCondition != 0 ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
        return texts;
    }
    const QString low = CBZMsgList::ColumnText(message, kLowLimitColumn, false, tags, noGroups);
    if (ConditionUsesHighLimit(message.displayCondition)) {
        texts.minimum = low;
        texts.maximum = CBZMsgList::ColumnText(message, kLowLimitColumn + 1, false, tags, noGroups);
    } else {
        texts.value = low;
    }
    return texts;
}

// Internal and expression tags print their type. Other tags print their address text, or failing
// that their map bytes as upper-case hex separated by spaces: bytes 0x0a and 0x1f print as "0A
// 1F".
QString TagWhere(const CTagList& tag)
{
    switch (tag.tagType) {
    case TAG_TYPE_INTERNAL:
        return QStringLiteral("INTERNAL");
    case TAG_TYPE_EXPRESSION:
        return QStringLiteral("EXPRESSION");
    default:
        break;
    }
    if (!tag.address.isEmpty())
        return tag.address;
    return QString::fromLatin1(tag.mapData.toHex(' ')).toUpper();
}

QString InitialValueText(const CTagList& tag)
{
    // An unknown data type prints "?" and is never handed to CValueTypeUtilities.
    if (!tag.hasInitialValue)
        return QStringLiteral("NONE");
    if (tag.dataType == ASCII_STRING)
        return QStringLiteral("\"%1\"").arg(tag.initialString);
    if (!IsKnownDataType(tag.dataType))
        return QStringLiteral("?");
    return CValueTypeUtilities(tag.dataType).BytesToText(tag.initialValue);
}

class CSectionPainter {
public:
    CSectionPainter(const PrintSource& source, const PrintLayout& layout, CPrintPageCursor& cursor)
        : m_source(source), m_layout(layout), m_cursor(cursor), m_block(cursor)
    {
    }

    // The title, project name and count form one block, so they stay together on a page.
    bool Header(const QString& title, const QString& countLabel, int count)
    {
        m_block.Text(title, m_cursor.TitleFont(), 0);
        m_block.Field(QStringLiteral("Project Name"), m_source.projectName, 0, m_cursor.Units(m_layout.headerLabelWidth));
        m_block.Field(countLabel, QString::number(count), 0, m_cursor.Units(m_layout.headerLabelWidth));
        return m_block.Draw();
    }

    bool Message(const CBZMsg& message)
    {
        // Every field is printed even when empty, so every message block has the same rows. A
        // trigger tag that is not found leaves the tag name blank.
        const CTagDatabase& tags = *m_source.tags;
        const ConditionTexts condition = ConditionOf(message, tags);
        const CTagList* tag = tags.FindTagByIndex(message.triggerTag);
        StartBlock(message);
        Field("Marquee Or Group Name", DestinationName(message, m_source));
        Field("Group Number", GroupNumber(message, m_source));
        Field("Unit Number", UnitNumber(message, m_source));
        Field("Message Tagname", tag != nullptr ? tag->name : QString());
        Field("Trigger Condition", condition.condition);
        Field("Minimum Value", condition.minimum);
        Field("Maximum Value", condition.maximum);
        Field("Value", condition.value);
        Field("Print", YesNoText(message.print));
        Field("Active Message Text", BodyText(message.activeText, tags));
        Field("Inactive Message Text", message.allowInactiveText ? BodyText(message.inactiveText, tags) : QString());
        return m_block.Draw();
    }

    // A power-up message has only its destination and its active text.
    bool PowerUpMessage(const CBZMsg& message)
    {
        StartBlock(message);
        Field("Marquee Or Group Name", DestinationName(message, m_source));
        Field("Group Number", GroupNumber(message, m_source));
        Field("Unit Number", UnitNumber(message, m_source));
        Field("Active Message Text", BodyText(message.activeText, *m_source.tags));
        return m_block.Draw();
    }

    // Each tag starts with a 10-unit rule, then its name and location, with its type in the column
    // at tagTypeColumn.
    bool Tag(const CTagList& tag)
    {
        const double indent = m_cursor.Units(m_layout.tagDetailIndent);
        m_block.Rule(m_cursor.Units(10));
        // "%s: %s\t(%s)": the tab is the type's column.
        m_block.Columns(QStringLiteral("%1: %2").arg(tag.name, TagWhere(tag)),
                        QStringLiteral("(%1)").arg(CTagDatabase::DataTypeName(tag)), 0,
                        m_cursor.Units(m_layout.tagTypeColumn));
        // Each two-argument arg fills the two lowest remaining markers, so the chain fills %1
        // through %6 in order.
        m_block.Text(QStringLiteral("Tag Index: %1    Tag Type: %2    IO Type: %3    Size: %4    Initial Value: %5    "
                                    "Retentive: %6")
                         .arg(tag.index)
                         .arg(TagTypeName(tag.tagType), IoTypeName(tag.ioType))
                         .arg(tag.ValueWidth())
                         .arg(InitialValueText(tag), YesNoText(tag.retentive)),
                     m_cursor.BodyFont(), indent);
        if (tag.tagType == TAG_TYPE_EXPRESSION) {
            m_block.Text(QStringLiteral("EXP: %1").arg(tag.expressionText), m_cursor.BodyFont(), indent);
            // When noWriteTag is set, or the write index finds no tag, the destination prints as
            // NONE.
            const CTagList* destination = tag.noWriteTag ? nullptr : m_source.tags->FindTagByIndex(tag.writeTagIndex);
            m_block.Text(QStringLiteral("Destination Tag: %1").arg(destination ? destination->name : QStringLiteral("NONE")),
                         m_cursor.BodyFont(), indent);
        }
        return m_block.Draw();
    }

private:
    // Each message block opens with a blockGap rule and its number in bold.
    void StartBlock(const CBZMsg& message)
    {
        m_block.Rule(m_cursor.Units(m_layout.blockGap));
        m_block.Text(QStringLiteral("Message #  :  %1").arg(message.number), m_cursor.BoldFont(), 0);
    }

    // All message fields share one indent and one label width, as the label cache requires.
    void Field(const char* label, const QString& value)
    {
        m_block.Field(QString::fromLatin1(label), value, m_cursor.Units(m_layout.fieldIndent),
                      m_cursor.Units(m_layout.labelWidth));
    }

    const PrintSource& m_source;
    const PrintLayout& m_layout;
    CPrintPageCursor& m_cursor;
    CBlockBuilder m_block;
};

// The header shows the list's full count even when only a span prints. Messages at positions first
// through end minus one are painted, so first 2 and end 5 paint the third to fifth messages.
bool PaintMessages(CSectionPainter& painter, const CBZMsgList& list, PositionSpan span, bool powerUp)
{
    if (!painter.Header(powerUp ? QStringLiteral("Power-Up Messages") : QStringLiteral("Messages"),
                        QStringLiteral("Total # of Messages"), list.Count()))
        return false;
    int position = 0;
    for (const CBZMsg& message : list.Messages()) {
        // Stops at the end of the span without visiting the rest of the list.
        if (position >= span.end)
            break;
        if (position++ < span.first)
            continue;
        if (!(powerUp ? painter.PowerUpMessage(message) : painter.Message(message)))
            return false;
    }
    return true;
}

}  // namespace

PrintSource PrintSource::FromApplication(CCorvelMarqueeApp& app)
{
    PrintSource source;
    source.productName = QString::fromLatin1(app.Branding().productName);
    // The project name is the file name of the single file path when one is set, else of the
    // current project path.
    source.projectName = QFileInfo(app.SingleFilePath().isEmpty() ? app.CurrentProjectPath() : app.SingleFilePath()).fileName();
    source.messages = &app.Messages();
    source.powerUpMessages = &app.PowerUpMessages();
    source.tags = &app.Tags();
    source.groupNames = app.Groups().Names();
    source.networkAddressing = app.IsNetworkAddressing();
    source.drivers = &app.PlcDrivers();
    source.layoutValues = app.Options().PrintLayout();
    return source;
}

// m_layout reads the member m_source, because the parameter has already been moved from.
CCorvelMarqueePrintUtil::CCorvelMarqueePrintUtil(PrintSource source, PrintChoices choices)
    : m_source(std::move(source)), m_choices(choices), m_layout(PrintLayout::FromValues(m_source.layoutValues))
{
}

std::vector<PrintSection> CCorvelMarqueePrintUtil::Sections() const
{
    std::vector<PrintSection> sections;
    // A section is listed only when it was chosen and its data exists, always in the order
    // messages, power-up messages, tag database.
    if (m_choices.printMessages && m_source.messages != nullptr)
        sections.push_back(PrintSection::Messages);
    if (m_choices.printPowerUpMessages && m_source.powerUpMessages != nullptr)
        sections.push_back(PrintSection::PowerUpMessages);
    if (m_choices.printTagDatabase && m_source.tags != nullptr)
        sections.push_back(PrintSection::TagDatabase);
    return sections;
}

QString CCorvelMarqueePrintUtil::DocumentName() const
{
    return QStringLiteral("%1 Messages and Tag Database").arg(m_source.productName);
}

QString CCorvelMarqueePrintUtil::HeaderText() const
{
    return QStringLiteral("%1  -  %2").arg(m_source.productName, m_source.projectName);
}

bool CCorvelMarqueePrintUtil::PaintSection(PrintSection section, QPainter& painter, QPagedPaintDevice& device) const
{
    // An empty static database replaces a null tags pointer, so that message fields can still look
    // tags up.
    static const CTagDatabase kNoTags;
    // The source is copied so that the const method leaves m_source unchanged.
    PrintSource source = m_source;
    if (source.tags == nullptr)
        source.tags = &kNoTags;
    // Each section gets its own cursor, which Finish() closes after painting.
    CPrintPageCursor cursor(painter, device, m_layout, HeaderText());
    CSectionPainter sectionPainter(source, m_layout, cursor);
    bool painted = true;
    switch (section) {
    case PrintSection::Messages:
        painted = PaintMessages(sectionPainter, *source.messages, MessageSpan(m_choices, source.messages->Count()), false);
        break;
    case PrintSection::PowerUpMessages:
        painted = PaintMessages(sectionPainter, *source.powerUpMessages,
                                PowerUpSpan(m_choices, source.powerUpMessages->Count()), true);
        break;
    case PrintSection::TagDatabase: {
        const CTagDatabase& tags = *source.tags;
        painted = sectionPainter.Header(QStringLiteral("Tag Database"), QStringLiteral("Total # of Tags"), tags.Size());
        // Positions are sorted, not a copy of the list: 30000 tags stay where they are.
        const std::vector<int> order =
            tags.SortedOrder(m_choices.sortTagsByName ? TagSortKey::TagName : TagSortKey::TagAddress, true, source.drivers);
        // Painting stops at the first failure, including a failed header.
        for (std::size_t i = 0; painted && i < order.size(); ++i)
            painted = sectionPainter.Tag(tags.Tags()[std::size_t(order[i])]);
        break;
    }
    }
    // Finish() runs even after a failure.
    cursor.Finish();
    return painted;
}

bool CCorvelMarqueePrintUtil::PaintAll(QPainter& painter, QPagedPaintDevice& device) const
{
    bool first = true;
    for (const PrintSection section : Sections()) {
        // Each section after the first starts on a new page.
        if (!first && !device.newPage())
            return false;
        first = false;
        if (!PaintSection(section, painter, device))
            return false;
    }
    return true;
}

bool CCorvelMarqueePrintUtil::WritePdf(const QString& path) const
{
    // QSaveFile writes elsewhere and replaces the file only on commit, so a failed print leaves an
    // existing file of that name untouched.
    QSaveFile file(path);
    bool written = file.open(QIODevice::WriteOnly);
    if (written) {
        QPdfWriter writer(&file);
        writer.setTitle(DocumentName());
        writer.setCreator(m_source.productName);
        // US Letter, portrait, with quarter-inch margins, drawn at 600 dots per inch.
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait,
                                         QMarginsF(0.25, 0.25, 0.25, 0.25), QPageLayout::Inch));
        writer.setResolution(600);
        QPainter painter;
        // The painter is ended even when painting failed, and both steps must succeed.
        written = painter.begin(&writer) && PaintAll(painter, writer);
        written = painter.end() && written;
    }
    // The file is committed only when everything before it succeeded.
    written = written && file.commit();
    if (!written) {
        // Discards the partial output and shows the file's absolute path in the error message.
        file.cancelWriting();
        ShowMessage(IDS_PRINT_PDF_NOT_WRITTEN, MessageBoxType::IconError, QFileInfo(path).absoluteFilePath());
    }
    return written;
}
