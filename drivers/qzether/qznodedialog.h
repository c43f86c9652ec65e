#pragma once

#include <QDialog>

#include "qzether/qzconfiguration.h"

class QTableWidget;

// A modal table of the card's nodes (id, IPv4, port, unit) that the user can
// edit; OK is taken only when every row is a valid, distinct node.
namespace qz {

class QzNodeDialog : public QDialog {
public:
    explicit QzNodeDialog(const QzConfiguration& configuration, QWidget* parent = nullptr);

    // The table as accepted with OK.
    const QzConfiguration& Configuration() const { return m_configuration; }

private:
    void AddRow(const QzNode& node);
    void TryAccept();
    std::optional<QzConfiguration> TableConfiguration() const;

    QTableWidget* m_table = nullptr;
    QzConfiguration m_configuration;
};

}  // namespace qz
