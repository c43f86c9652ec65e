#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "common/setupdialog.h"

class QPushButton;
class QTableWidget;

// The table of stations an Ethernet driver reaches (ControlLogix stations,
// QZEther nodes): one row per station, its number in the first column, with
// Add, Edit and Remove. Cells are checked on OK, row by row, left to right.
namespace vxdriver {

struct StationColumn {
    QString header;
    // The fault of a cell's text, said of the station it belongs to; none when fine.
    std::function<std::optional<QString>(const QString& text)> check;
};

class StationTable : public QWidget {
public:
    // columns[0] is the station number, minimum..maximum and unique.
    // newRow gives the texts of a row added for a free station number.
    StationTable(const QString& stationWord, int minimum, int maximum, std::vector<StationColumn> columns,
                 std::function<QStringList(int stationNumber)> newRow, QWidget* parent);

    void AddRow(const QStringList& texts);
    int RowCount() const;
    QString Text(int row, int column) const;
    QTableWidget& Table() { return *m_table; }

    // The first fault of the table, with the focus on its cell; none when every
    // row is a valid, distinct station and there is at least one.
    std::optional<SetupRefusal> Check();

private:
    void AddFreeStation();
    void EditCurrent();
    void RemoveCurrent();
    std::optional<int> Number(int row) const;
    SetupRefusal RefuseCell(int row, int column, const QString& message);

    QString m_word;
    int m_minimum;
    int m_maximum;
    std::vector<StationColumn> m_columns;
    std::function<QStringList(int)> m_newRow;
    QTableWidget* m_table = nullptr;
};

// Checks for StationTable columns.
std::optional<QString> CheckIpv4Text(const QString& text);
std::function<std::optional<QString>(const QString&)> NumberCheck(const QString& what, int minimum, int maximum);
// Plain decimal minimum..maximum, no sign or leading zeros; none otherwise.
std::optional<int> PlainNumber(const QString& text, int minimum, int maximum);

}  // namespace vxdriver
