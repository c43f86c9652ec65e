/*
 * Edits a list of stations as table rows. Column 0 holds a station number within a range, each
 * later column is text checked by that column's own function, and buttons add, edit and remove
 * rows. AddFreeStation fills a new row from the newRow callback, using the lowest unused number.
 * Check walks every row and refuses an empty table, a bad or repeated number, or a failing cell,
 * making the cell at fault current. Free helpers parse plain numbers and build column checks for
 * numbers and IPv4 text.
 */
#include "common/stationtable.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QSet>
#include <QTableWidget>
#include <QVBoxLayout>

#include "common/ipv4address.h"

namespace vxdriver {

std::optional<int> PlainNumber(const QString& text, int minimum, int maximum)
{
    const QString trimmed = text.trimmed();
    // At most six digits keeps the value well within int before the range test. There is no sign
    // and no leading zero: "007" and "-1" are refused, while "0" passes.
    if (trimmed.isEmpty() || trimmed.size() > 6 || (trimmed.size() > 1 && trimmed.front() == u'0'))
        return std::nullopt;
    int value = 0;
    for (const QChar c : trimmed) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    // Range is tested last: for example, "300" with range 1..247 is refused here.
    return value >= minimum && value <= maximum ? std::optional<int>(value) : std::nullopt;
}

std::optional<QString> CheckIpv4Text(const QString& text)
{
    // Surrounding spaces are allowed, and the message quotes the trimmed text.
    if (ParseIpv4(text.trimmed()))
        return std::nullopt;
    return QStringLiteral("the IP address \"%1\" is not valid; enter four numbers 0-255 like 192.168.1.10.")
        .arg(text.trimmed());
}

std::function<std::optional<QString>(const QString&)> NumberCheck(const QString& what, int minimum, int maximum)
{
    // The check captures the label and the bounds by value, so it stays usable after the caller's
    // strings are gone.
    return [what, minimum, maximum](const QString& text) -> std::optional<QString> {
        if (PlainNumber(text, minimum, maximum))
            return std::nullopt;
        return QStringLiteral("the %1 must be a number from %2 to %3.").arg(what).arg(minimum).arg(maximum);
    };
}

StationTable::StationTable(const QString& stationWord, int minimum, int maximum, std::vector<StationColumn> columns,
                           std::function<QStringList(int)> newRow, QWidget* parent)
    : QWidget(parent),
      m_word(stationWord),
      m_minimum(minimum),
      m_maximum(maximum),
      m_columns(std::move(columns)),
      m_newRow(std::move(newRow))
{
    // The table starts with no rows and one column per StationColumn, headed by its header text.
    m_table = new QTableWidget(0, int(m_columns.size()), this);
    m_table->setObjectName(QStringLiteral("stationTable"));
    QStringList headers;
    for (const StationColumn& column : m_columns)
        headers << column.header;
    m_table->setHorizontalHeaderLabels(headers);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->verticalHeader()->hide();
    // Wide enough for its columns, so that no address is cut off.
    m_table->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    // and tall enough to show a few stations without scrolling.
    m_table->setMinimumHeight(m_table->horizontalHeader()->sizeHint().height()
                              + 6 * m_table->verticalHeader()->defaultSectionSize() + 2 * m_table->frameWidth());
    m_table->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    // Tab leaves the table for the buttons instead of moving between cells, which matches the tab
    // order set below.
    m_table->setTabKeyNavigation(false);
    // Typing any key starts editing the current cell, as does a double-click or the platform's
    // edit key.
    m_table->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                             | QAbstractItemView::AnyKeyPressed);

    auto* add = new QPushButton(tr("&Add"), this);
    add->setObjectName(QStringLiteral("addStation"));
    auto* edit = new QPushButton(tr("&Edit"), this);
    edit->setObjectName(QStringLiteral("editStation"));
    auto* remove = new QPushButton(tr("&Remove"), this);
    remove->setObjectName(QStringLiteral("removeStation"));
    connect(add, &QPushButton::clicked, this, [this] { AddFreeStation(); });
    connect(edit, &QPushButton::clicked, this, [this] { EditCurrent(); });
    connect(remove, &QPushButton::clicked, this, [this] { RemoveCurrent(); });

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(add);
    buttons->addWidget(edit);
    buttons->addWidget(remove);
    buttons->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_table, 1);
    layout->addLayout(buttons);
    setTabOrder(m_table, add);
    setTabOrder(add, edit);
    setTabOrder(edit, remove);
}

void StationTable::AddRow(const QStringList& texts)
{
    const int row = m_table->rowCount();
    m_table->insertRow(row);
    // texts.value gives an empty string for columns past the end of the list, so a short list
    // leaves blank cells.
    for (int column = 0; column < m_table->columnCount(); ++column)
        m_table->setItem(row, column, new QTableWidgetItem(texts.value(column)));
}

int StationTable::RowCount() const
{
    return m_table->rowCount();
}

QString StationTable::Text(int row, int column) const
{
    const QTableWidgetItem* item = m_table->item(row, column);
    // A missing cell reads as empty, and all cell text is trimmed, so checks never see surrounding
    // spaces.
    return item ? item->text().trimmed() : QString();
}

std::optional<int> StationTable::Number(int row) const
{
    // A row whose first cell is not a plain number in range gives none.
    return PlainNumber(Text(row, 0), m_minimum, m_maximum);
}

void StationTable::AddFreeStation()
{
    QSet<int> taken;
    // Rows with unreadable numbers claim no number, so their text blocks nothing.
    for (int row = 0; row < RowCount(); ++row)
        if (const std::optional<int> number = Number(row))
            taken.insert(*number);
    // The lowest free number wins: with 1, 2 and 4 taken from 1..247, the new row gets 3. When
    // every number is taken, no row is added.
    for (int number = m_minimum; number <= m_maximum; ++number) {
        if (!taken.contains(number)) {
            AddRow(m_newRow(number));
            // Column 1, the first field after the number, is made current.
            m_table->setCurrentCell(RowCount() - 1, 1);
            m_table->setFocus();
            return;
        }
    }
}

void StationTable::EditCurrent()
{
    // Nothing happens without a current cell.
    if (QTableWidgetItem* item = m_table->currentItem()) {
        m_table->setFocus();
        m_table->editItem(item);
    }
}

void StationTable::RemoveCurrent()
{
    const int row = m_table->currentRow();
    if (row < 0)
        return;
    m_table->removeRow(row);
    // The row now in the removed row's place becomes current in the same column, or the last row
    // does when the bottom row was removed.
    if (RowCount() > 0)
        m_table->setCurrentCell(std::min(row, RowCount() - 1), m_table->currentColumn());
}

SetupRefusal StationTable::RefuseCell(int row, int column, const QString& message)
{
    // Making the cell current before the table is given as the focus target shows the user which
    // cell is refused.
    m_table->setCurrentCell(row, column);
    return SetupRefusal{message, m_table};
}

std::optional<SetupRefusal> StationTable::Check()
{
    // An empty table is refused before any row is looked at.
    if (RowCount() == 0)
        return SetupRefusal{tr("Add at least one %1.").arg(m_word), m_table};
    QSet<int> seen;
    for (int row = 0; row < RowCount(); ++row) {
        const std::optional<int> number = Number(row);
        // Row numbers in messages count from 1.
        if (!number)
            return RefuseCell(row, 0,
                              tr("Row %1: the %2 number must be a number from %3 to %4.")
                                  .arg(row + 1)
                                  .arg(m_word)
                                  .arg(m_minimum)
                                  .arg(m_maximum));
        // The later of two equal numbers is the one refused: with the word "station", the message
        // reads "Station 3 is listed twice; ...".
        if (seen.contains(*number))
            return RefuseCell(row, 0,
                              tr("%1 %2 is listed twice; each %3 number may be used once.")
                                  .arg(m_word.left(1).toUpper() + m_word.mid(1))
                                  .arg(*number)
                                  .arg(m_word));
        seen.insert(*number);
        // Column 0 was checked above. Each later column's check returns a fault text or none, and
        // the first fault in row-then-column order is reported.
        for (std::size_t column = 1; column < m_columns.size(); ++column) {
            if (const std::optional<QString> fault = m_columns[column].check(Text(row, int(column))))
                return RefuseCell(
                    row, int(column),
                    tr("%1 %2: %3").arg(m_word.left(1).toUpper() + m_word.mid(1)).arg(*number).arg(*fault));
        }
    }
    return std::nullopt;
}

}  // namespace vxdriver
