/*
 * Shows the station table for the PLCs of the given attributes, each column with its own check. On
 * OK it reads the rows back into a new attribute set, which save must store before the window
 * closes.
 */
#include "controllogix/clxsetupdialog.h"

#include "common/ipv4address.h"
#include "common/setupdialog.h"
#include "common/stationtable.h"

namespace clx {

namespace {

// These values must follow the order of the headers given to the table and of the texts RowOf
// returns, since rows are read back by these indexes.
enum Column { StationColumn, Ipv4Column, SlotColumn, RpiColumn };

QStringList RowOf(const ClxPlc& plc)
{
    return {QString::number(plc.stationId), vxdriver::Ipv4Text(plc.ipv4), QString::number(plc.slot),
            QString::number(plc.rpiMs)};
}

}  // namespace

std::optional<ClxAttributes> EditStations(const ClxAttributes& attributes,
                                          const std::function<bool(const ClxAttributes&)>& save, QWidget* parent)
{
    vxdriver::SetupDialog dialog(QStringLiteral("ControlLogix Communication Setup"), parent);
    auto* table = new vxdriver::StationTable(
        QStringLiteral("station"), 1, 255,
        {{QStringLiteral("Station"), {}},
         {QStringLiteral("IP address"), vxdriver::CheckIpv4Text},
         {QStringLiteral("Slot"), vxdriver::NumberCheck(QStringLiteral("slot"), 0, ClxAttributes::kMaxSlot)},
         {QStringLiteral("RPI (ms)"), vxdriver::NumberCheck(QStringLiteral("RPI"), 1, 65535)}},
        [](int station) {
            // A row added for a new station number shows that number, with the other columns as a
            // default-constructed ClxPlc holds them.
            ClxPlc plc;
            plc.stationId = std::uint8_t(station);
            return RowOf(plc);
        },
        &dialog);
    for (const ClxPlc& plc : attributes.Plcs())
        table->AddRow(RowOf(plc));
    dialog.AddBody(table);
    dialog.SetCheck([table] { return table->Check(); });
    // Reparses every row from its text. The value_or fallbacks are reached only when a text
    // slipped past the table check. Any row with a bad address, or one that Add refuses, makes the
    // whole result empty rather than partial.
    const auto collect = [table]() -> std::optional<ClxAttributes> {
        ClxAttributes edited;
        for (int row = 0; row < table->RowCount(); ++row) {
            const auto ipv4 = vxdriver::ParseIpv4(table->Text(row, Ipv4Column));
            const ClxPlc plc{std::uint8_t(vxdriver::PlainNumber(table->Text(row, StationColumn), 1, 255).value_or(0)),
                             ipv4.value_or(vxdriver::Ipv4Address{}),
                             std::uint8_t(vxdriver::PlainNumber(table->Text(row, SlotColumn), 0, 255).value_or(255)),
                             std::uint16_t(vxdriver::PlainNumber(table->Text(row, RpiColumn), 1, 65535).value_or(0))};
            if (!ipv4 || !edited.Add(plc))
                return std::optional<ClxAttributes>();  // the check let through what the file cannot hold
        }
        return edited;
    };
    return dialog.RunSaving<ClxAttributes>(collect, save, QStringLiteral("the attribute file"));
}

}  // namespace clx
