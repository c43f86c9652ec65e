#pragma once

#include <QDialog>

class CPropMsgFindPage;

// The find and replace window of a message list. It stays open beside the list
// (modeless) and only asks; the list searches and selects.
class CPropMsgFindReplaceSheet final : public QDialog {
    Q_OBJECT
public:
    explicit CPropMsgFindReplaceSheet(QWidget* parent = nullptr);

    CPropMsgFindPage& Page() const { return *m_page; }
    // Shows the sheet for finding only, or with the replace text.
    void Open(bool replace);

private:
    CPropMsgFindPage* m_page;
};
