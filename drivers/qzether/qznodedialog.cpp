#include "qzether/qznodedialog.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "common/ipv4address.h"

namespace qz {

namespace {

enum Column { NodeColumn, Ipv4Column, PortColumn, UnitColumn, ColumnCount };

std::optional<int> NumberIn(const QTableWidgetItem* item, int minimum, int maximum)
{
    bool ok = false;
    const int value = item ? item->text().trimmed().toInt(&ok) : 0;
    return ok && value >= minimum && value <= maximum ? std::optional<int>(value) : std::nullopt;
}

}  // namespace

QzNodeDialog::QzNodeDialog(const QzConfiguration& configuration, QWidget* parent)
    : QDialog(parent), m_configuration(configuration)
{
    setWindowTitle(tr("QZEther nodes"));
    setObjectName(QStringLiteral("qzetherNodeDialog"));
    m_table = new QTableWidget(0, ColumnCount, this);
    m_table->setObjectName(QStringLiteral("qzetherNodeTable"));
    m_table->setHorizontalHeaderLabels({tr("Node"), tr("IP address"), tr("Port"), tr("Unit")});
    m_table->horizontalHeader()->setStretchLastSection(true);
    for (const QzNode& node : configuration.Nodes())
        AddRow(node);

    auto* add = new QPushButton(tr("Add"), this);
    auto* remove = new QPushButton(tr("Remove"), this);
    connect(add, &QPushButton::clicked, this, [this] {
        QzNode node;
        for (int id = QzNode::kMinId; id <= QzNode::kMaxId; ++id) {
            bool taken = false;
            for (int row = 0; row < m_table->rowCount() && !taken; ++row)
                taken = NumberIn(m_table->item(row, NodeColumn), id, id).has_value();
            if (!taken) {
                node.nodeId = std::uint8_t(id);
                break;
            }
        }
        AddRow(node);
    });
    connect(remove, &QPushButton::clicked, this, [this] {
        if (m_table->currentRow() >= 0)
            m_table->removeRow(m_table->currentRow());
    });
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { TryAccept(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* rowButtons = new QHBoxLayout;
    rowButtons->addWidget(add);
    rowButtons->addWidget(remove);
    rowButtons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_table);
    layout->addLayout(rowButtons);
    layout->addWidget(buttons);
}

void QzNodeDialog::AddRow(const QzNode& node)
{
    const int row = m_table->rowCount();
    m_table->insertRow(row);
    m_table->setItem(row, NodeColumn, new QTableWidgetItem(QString::number(node.nodeId)));
    m_table->setItem(row, Ipv4Column, new QTableWidgetItem(node.Ipv4Text()));
    m_table->setItem(row, PortColumn, new QTableWidgetItem(QString::number(node.port)));
    m_table->setItem(row, UnitColumn, new QTableWidgetItem(QString::number(node.unitId)));
}

std::optional<QzConfiguration> QzNodeDialog::TableConfiguration() const
{
    QzConfiguration configuration;
    for (int row = 0; row < m_table->rowCount(); ++row) {
        const std::optional<int> id = NumberIn(m_table->item(row, NodeColumn), QzNode::kMinId, QzNode::kMaxId);
        const QTableWidgetItem* ipv4Item = m_table->item(row, Ipv4Column);
        const auto ipv4 = ipv4Item ? vxdriver::ParseIpv4(ipv4Item->text().trimmed()) : std::nullopt;
        const std::optional<int> port = NumberIn(m_table->item(row, PortColumn), 1, 65535);
        const std::optional<int> unit = NumberIn(m_table->item(row, UnitColumn), 0, 255);
        if (!id || !ipv4 || !port || !unit ||
            !configuration.Add(QzNode{std::uint8_t(*id), *ipv4, std::uint16_t(*port), std::uint8_t(*unit)}))
            return std::nullopt;
    }
    if (configuration.Nodes().empty())
        return std::nullopt;
    return configuration;
}

void QzNodeDialog::TryAccept()
{
    const std::optional<QzConfiguration> configuration = TableConfiguration();
    if (!configuration) {
        QMessageBox::warning(this, windowTitle(),
                             tr("Every node needs a distinct id 1-247, an IPv4 address, a port 1-65535 and a unit "
                                "id 0-255, and there must be at least one node."));
        return;
    }
    m_configuration = *configuration;
    accept();
}

}  // namespace qz
