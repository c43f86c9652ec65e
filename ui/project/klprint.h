#pragma once

#include <QDialog>
#include <memory>

#include "print/printchoices.h"

class QLineEdit;
namespace Ui {
class CKLPrint;
}

// Where the pages chosen in the print dialog go.
enum class PrintDestination { Printer, Preview, Pdf };

// The print dialog: which sections of the project print, and which part of
// each message list. OK is refused, the focus on the faulty field, while a
// chosen range lies outside its list.
class CKLPrint final : public QDialog {
    Q_OBJECT
public:
    CKLPrint(int messageCount, int powerUpCount, QWidget* parent = nullptr);
    ~CKLPrint() override;

    PrintChoices Choices() const;
    void SetChoices(const PrintChoices& choices);
    PrintDestination Destination() const { return m_destination; }

    // Closes the dialog for destination when the choices hold.
    void AcceptFor(PrintDestination destination);
    void accept() override { AcceptFor(PrintDestination::Printer); }

private:
    void UpdateEnabled();
    QLineEdit* FieldOf(PrintRangeField field) const;

    std::unique_ptr<Ui::CKLPrint> m_ui;
    int m_messageCount;
    int m_powerUpCount;
    PrintDestination m_destination = PrintDestination::Printer;
};
