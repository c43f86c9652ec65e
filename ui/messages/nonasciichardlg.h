#pragma once

#include <QDialog>
#include <cstdint>
#include <memory>

namespace Ui {
class CNonAsciiCharDlg;
}

// Picks one of the non-printable characters 1 to 31 from the list, a common
// character's button or its value typed in hexadecimal.
class CNonAsciiCharDlg final : public QDialog {
    Q_OBJECT
public:
    explicit CNonAsciiCharDlg(QWidget* parent = nullptr);
    ~CNonAsciiCharDlg() override;

    void SetValueText(const QString& text);
    std::uint8_t Character() const { return m_character; }
    void accept() override;

private:
    void Choose(std::uint8_t byte);

    std::unique_ptr<Ui::CNonAsciiCharDlg> m_ui;
    std::uint8_t m_character = 0;
};
