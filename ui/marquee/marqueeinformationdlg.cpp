/*
 * Builds the information window from the groups at run time. Each group becomes a box of
 * label/value rows. OnTheLeft sends the named groups to the left column and the rest to the right,
 * each in the order given. The columns sit in a scroll area sized to fit the screen.
 */
#include "ui/marquee/marqueeinformationdlg.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// The groups of the left column; the others go to the right one, which is
// about as tall.
bool OnTheLeft(const QString& title)
{
    // Titles are matched exactly, so a group whose title differs in any way goes to the right
    // column.
    return title == QLatin1String("Revisions") || title == QLatin1String("PLC Driver") ||
           title == QLatin1String("PLC 2") || title == QLatin1String("Option Board");
}

QGroupBox* GroupBox(const MarqueeInformation::Group& group, QWidget* parent)
{
    auto* box = new QGroupBox(group.title, parent);
    auto* form = new QFormLayout(box);
    for (const MarqueeInformation::Field& field : group.fields) {
        auto* value = new QLabel(field.value, box);
        // Selectable, and reached by Tab, so that a value can be copied.
        value->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        // Each value label is named by its group and field, for example "Revisions/" followed by
        // the label, so findChild can reach it.
        value->setObjectName(group.title + QLatin1Char('/') + field.label);
        // At least sixteen digit widths, so short values do not make a column narrow.
        value->setMinimumWidth(value->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 16);
        // The label is trimmed for display, while the object name above keeps it as given.
        form->addRow(field.label.trimmed(), value);
    }
    return box;
}

}  // namespace

CMarqueeInformationDlg::CMarqueeInformationDlg(const MarqueeInformation& information, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Marquee Information"));
    auto* content = new QWidget;
    auto* columns = new QHBoxLayout(content);
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    columns->addLayout(left);
    columns->addLayout(right);
    for (const MarqueeInformation::Group& group : information.groups)
        (OnTheLeft(group.title) ? left : right)->addWidget(GroupBox(group, content));
    // The stretches push the boxes to the top when one column is shorter than the other.
    left->addStretch();
    right->addStretch();

    // A small screen scrolls the groups instead of cutting them off.
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(content);
    const QSize wanted = content->sizeHint();
    // With no screen, a 1024x768 area is assumed.
    const QRect available = screen() ? screen()->availableGeometry() : QRect(0, 0, 1024, 768);
    // The width adds the vertical scroll bar so that the bar does not cover values. Both sizes are
    // capped: on 1024x768 at 921 wide and 652 high, beyond which the area scrolls.
    scroll->setMinimumSize(std::min(wanted.width() + scroll->verticalScrollBar()->sizeHint().width(), available.width() * 9 / 10),
                           std::min(wanted.height(), available.height() * 17 / 20));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(scroll);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
    // OK takes focus so that Enter closes the window at once.
    buttons->button(QDialogButtonBox::Ok)->setFocus();
}
