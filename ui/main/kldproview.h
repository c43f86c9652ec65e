#pragma once

#include <QWidget>

#include "app/windowplacement.h"

class CBZMsgList;
class CKLDProMsgListCtrl;
class QGroupBox;
class QLabel;

// The form showing the project's two message lists and their totals.
class CKLDProView final : public QWidget {
    Q_OBJECT
public:
    explicit CKLDProView(QWidget* parent = nullptr);

    CKLDProMsgListCtrl& MessageList() const { return *m_messages; }
    CKLDProMsgListCtrl& PowerUpList() const { return *m_powerUp; }

    // Stored widths are used when any of them is non-zero; otherwise all take the defaults.
    void ApplyColumnWidths(const ListColumnWidths& widths);
    ListColumnWidths CurrentColumnWidths() const;
    void ShowTotals(int messageCount, const QString& deviceName);
    // The project's two lists, shown from now on.
    void AttachLists(CBZMsgList& messages, CBZMsgList& powerUp);
    // Empties both lists on screen and, with refill, fills them again.
    void Refresh(bool refill);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void LayOut();

    QLabel* m_totals;
    QLabel* m_deviceName;
    QGroupBox* m_messagesBox;
    QGroupBox* m_powerUpBox;
    CKLDProMsgListCtrl* m_messages;
    CKLDProMsgListCtrl* m_powerUp;
};
