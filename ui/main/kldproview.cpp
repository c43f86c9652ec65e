/*
 * Lays out a form with two group boxes, each holding a message list control, under a totals line
 * whose device name sits at the right edge. LayOut computes all geometry by hand and runs at
 * construction and on every resize. The other methods pass each request to both list controls in
 * turn: attaching lists, refreshing and column widths.
 */
#include "ui/main/kldproview.h"

#include <QGroupBox>
#include <QLabel>
#include <algorithm>

#include "ui/messages/kldpromsglistctrl.h"

namespace {
constexpr int kListInset = 20;
constexpr int kBoxGap = 10;
constexpr double kMessagesShare = 0.65;
}  // namespace

CKLDProView::CKLDProView(QWidget* parent)
    : QWidget(parent),
      m_totals(new QLabel(this)),
      m_deviceName(new QLabel(this)),
      m_messagesBox(new QGroupBox(QStringLiteral("Messages"), this)),
      m_powerUpBox(new QGroupBox(QStringLiteral("Power-Up Messages (Triggered sequentially during Power-Up)"), this)),
      m_messages(new CKLDProMsgListCtrl(CKLDProMsgListCtrl::Kind::Messages, m_messagesBox)),
      m_powerUp(new CKLDProMsgListCtrl(CKLDProMsgListCtrl::Kind::PowerUpMessages, m_powerUpBox))
{
    m_messages->setObjectName(QStringLiteral("messageList"));
    m_powerUp->setObjectName(QStringLiteral("powerUpList"));
    // Shows "Total Messages: 0" and sizes both labels before LayOut reads their geometry.
    ShowTotals(0, QString());
    LayOut();
}

void CKLDProView::ShowTotals(int messageCount, const QString& deviceName)
{
    m_totals->setText(QStringLiteral("Total Messages: %1").arg(messageCount));
    m_totals->adjustSize();
    m_deviceName->setText(deviceName);
    // adjustSize matters because LayOut right-aligns the device label by its current width.
    m_deviceName->adjustSize();
}

void CKLDProView::AttachLists(CBZMsgList& messages, CBZMsgList& powerUp)
{
    m_messages->SetMessageList(&messages);
    m_powerUp->SetMessageList(&powerUp);
}

void CKLDProView::Refresh(bool refill)
{
    m_messages->Refresh(refill);
    m_powerUp->Refresh(refill);
}

void CKLDProView::ApplyColumnWidths(const ListColumnWidths& widths)
{
    // All-zero widths, as in settings never saved, make both controls use their default widths.
    const bool useStored = !widths.AllZero();
    m_messages->ApplyColumnWidths(widths.messages, useStored);
    m_powerUp->ApplyColumnWidths(widths.powerUp, useStored);
}

ListColumnWidths CKLDProView::CurrentColumnWidths() const
{
    ListColumnWidths widths;
    const QList<int> messages = m_messages->CurrentColumnWidths();
    const QList<int> powerUp = m_powerUp->CurrentColumnWidths();
    // Copies no more widths than each fixed array holds; extra columns are dropped, and missing
    // ones keep ListColumnWidths's own values.
    std::copy_n(messages.begin(), std::min<qsizetype>(messages.size(), widths.messages.size()), widths.messages.begin());
    std::copy_n(powerUp.begin(), std::min<qsizetype>(powerUp.size(), widths.powerUp.size()), widths.powerUp.begin());
    return widths;
}

void CKLDProView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    LayOut();
}

// The messages take 65% of the height below the totals; the power-up messages
// the rest, 10 pixels further down; each list sits 20 pixels inside its box.
void CKLDProView::LayOut()
{
    m_totals->move(kBoxGap, kBoxGap / 2);
    m_deviceName->move(width() - m_deviceName->width() - kBoxGap, kBoxGap / 2);
    // Example: a 16-pixel totals label at y=5 has bottom() 20, so top is 28. With a height of 600,
    // split is 28 + int(572 * 0.65) = 399. The messages box is then 371 high, and the power-up box
    // starts at 409 with height 191.
    const int top = m_totals->geometry().bottom() + m_totals->height() / 2;
    const int bottom = height();
    const int split = top + int((bottom - top) * kMessagesShare);
    // std::max keeps sizes non-negative when the view is shorter than the totals area.
    m_messagesBox->setGeometry(0, top, width(), std::max(0, split - top));
    m_powerUpBox->setGeometry(0, split + kBoxGap, width(), std::max(0, bottom - split - kBoxGap));
    for (QGroupBox* box : {m_messagesBox, m_powerUpBox}) {
        QWidget* list = box == m_messagesBox ? static_cast<QWidget*>(m_messages) : m_powerUp;
        // Each list is a child of its box, so these coordinates are relative to the box: a
        // 371-high box holds a list 331 high.
        list->setGeometry(kListInset, kListInset, std::max(0, box->width() - 2 * kListInset),
                          std::max(0, box->height() - 2 * kListInset));
    }
}
