#include "ui/marquee/marqueeinformationdlg.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Groups go down two columns, the longer ones first.
constexpr int kColumns = 2;
}  // namespace

CMarqueeInformationDlg::CMarqueeInformationDlg(const MarqueeInformation& information, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Marquee Information"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    int index = 0;
    for (const MarqueeInformation::Group& group : information.groups) {
        auto* box = new QGroupBox(group.title, this);
        auto* form = new QFormLayout(box);
        for (const MarqueeInformation::Field& field : group.fields) {
            auto* value = new QLineEdit(field.value, box);
            value->setReadOnly(true);
            value->setObjectName(group.title + QLatin1Char('/') + field.label);
            value->setMinimumWidth(value->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 18);
            form->addRow(field.label.trimmed(), value);
        }
        // Revisions, PLC Driver and Option Board on the left; memory, type, PLC 2 and Ethernet on the right.
        grid->addWidget(box, index / kColumns, index % kColumns);
        ++index;
    }
    grid->setRowStretch(grid->rowCount(), 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
    buttons->button(QDialogButtonBox::Ok)->setFocus();
}
