/*
 * Shows the QZEther node table filled from a configuration, lets the user edit it, and turns
 * accepted rows back into a QzConfiguration. Each column gets its own cell check, and SetCheck
 * ties the dialog to the table's check. On acceptance, collect rebuilds the nodes from the cell
 * text, and RunSaving hands the result to save.
 */
#include "qzether/qznodedialog.h"

#include "common/ipv4address.h"
#include "common/setupdialog.h"
#include "common/stationtable.h"

namespace qz {

namespace {

// The order must match both the four headers given to StationTable and the cells RowOf writes.
enum Column { NodeColumn, Ipv4Column, PortColumn, UnitColumn };

QStringList RowOf(const QzNode& node)
{
    // Cells follow the Column order: id, dotted IPv4, port, unit.
    return {QString::number(node.nodeId), node.Ipv4Text(), QString::number(node.port), QString::number(node.unitId)};
}

}  // namespace

std::optional<QzConfiguration> EditNodes(const QzConfiguration& configuration,
                                         const std::function<bool(const QzConfiguration&)>& save, QWidget* parent)
{
    vxdriver::SetupDialog dialog(QStringLiteral("QZEther Communication Setup"), parent);
    auto* table = new vxdriver::StationTable(
        QStringLiteral("node"), QzNode::kMinId, QzNode::kMaxId,
        {{QStringLiteral("Node"), {}},
         {QStringLiteral("IP address"), vxdriver::CheckIpv4Text},
         {QStringLiteral("Port"), vxdriver::NumberCheck(QStringLiteral("port"), 1, 65535)},
         {QStringLiteral("Unit"), vxdriver::NumberCheck(QStringLiteral("unit id"), 0, 255)}},
        [](int nodeId) {
            QzNode node;
            node.nodeId = std::uint8_t(nodeId);
            return RowOf(node);
        },
        &dialog);
    for (const QzNode& node : configuration.Nodes())
        table->AddRow(RowOf(node));
    dialog.AddBody(table);
    dialog.SetCheck([table] { return table->Check(); });
    const auto collect = [table]() -> std::optional<QzConfiguration> {
        QzConfiguration edited;
        for (int row = 0; row < table->RowCount(); ++row) {
            const auto ipv4 = vxdriver::ParseIpv4(table->Text(row, Ipv4Column));
            // The initialiser follows QzNode's field order: id, IPv4, port, unit. value_or(0) only
            // stands in for text that PlainNumber rejects.
            const QzNode node{
                std::uint8_t(
                    vxdriver::PlainNumber(table->Text(row, NodeColumn), QzNode::kMinId, QzNode::kMaxId).value_or(0)),
                ipv4.value_or(vxdriver::Ipv4Address{}),
                std::uint16_t(vxdriver::PlainNumber(table->Text(row, PortColumn), 1, 65535).value_or(0)),
                std::uint8_t(vxdriver::PlainNumber(table->Text(row, UnitColumn), 0, 255).value_or(0))};
            // One unparsable IPv4 or one node that Add refuses discards the whole edit, so no
            // partial list is returned.
            if (!ipv4 || !edited.Add(node))
                return std::optional<QzConfiguration>();  // the check let through what the file cannot hold
        }
        return edited;
    };
    return dialog.RunSaving<QzConfiguration>(collect, save, QStringLiteral("the configuration file"));
}

}  // namespace qz
