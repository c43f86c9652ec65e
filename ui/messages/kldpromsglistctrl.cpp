#include "ui/messages/kldpromsglistctrl.h"

#include <QHeaderView>

namespace {

constexpr MessageListColumn kMessageColumns[] = {
    {"Message #", 50},      {"Tag Name", 150},      {"Active Text", 175},   {"InActive Text", 175},
    {"Msg Type", 75},       {"Tag Datatype", 120},  {"Active State", 90},   {"Minimum Value", 70},
    {"Maximum Value", 70},  {"Marquee or Marquee Group Name", 70},
};

constexpr MessageListColumn kPowerUpColumns[] = {
    {"Message #", 50},      {"Active Text", 175},   {"Group #", 125},       {"Unit #", 125},
    {"Enable Scroll", 75},  {"Clear Display", 75},  {"Center Message", 75}, {"Blink Message", 50},
};

}  // namespace

CKLDProMsgListCtrl::CKLDProMsgListCtrl(Kind kind, QWidget* parent) : QTreeWidget(parent), m_kind(kind)
{
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setStyleSheet(QStringLiteral("QTreeView::item { border-right: 1px solid palette(midlight); "
                                 "border-bottom: 1px solid palette(midlight); }"));
    QStringList headings;
    for (const MessageListColumn& column : Columns(kind))
        headings.append(QString::fromLatin1(column.heading));
    setHeaderLabels(headings);
    header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header()->setStretchLastSection(false);
    ApplyColumnWidths({}, false);
}

std::span<const MessageListColumn> CKLDProMsgListCtrl::Columns(Kind kind)
{
    if (kind == Kind::Messages)
        return kMessageColumns;
    return kPowerUpColumns;
}

void CKLDProMsgListCtrl::ApplyColumnWidths(std::span<const int> storedWidths, bool useStored)
{
    const std::span<const MessageListColumn> columns = Columns(m_kind);
    for (std::size_t index = 0; index < columns.size(); ++index) {
        const bool stored = useStored && index < storedWidths.size();
        setColumnWidth(int(index), stored ? storedWidths[index] : columns[index].defaultWidth);
    }
}

QList<int> CKLDProMsgListCtrl::CurrentColumnWidths() const
{
    QList<int> widths;
    for (int column = 0; column < columnCount(); ++column)
        widths.append(columnWidth(column));
    return widths;
}

void CKLDProMsgListCtrl::Refresh(bool refill)
{
    clear();
    (void)refill;
}
