#pragma once

#include <QDialog>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>

class CCorvelMarqueeApp;
namespace Ui {
class CIPPortDlg;
}

// "Specify IP/Port": the marquee's (or Lantronix server's) address and TCP
// port. OK stores them; a refused entry keeps the dialog open.
class CIPPortDlg final : public QDialog {
    Q_OBJECT
public:
    explicit CIPPortDlg(CCorvelMarqueeApp& app, QWidget* parent = nullptr);
    ~CIPPortDlg() override;

    void SetEntry(const QString& address, const QString& port);

    // Four dotted numbers of 0..255, or none.
    static std::optional<std::array<std::uint8_t, 4>> ParseAddress(const QString& text);

public slots:
    void accept() override;

private:
    CCorvelMarqueeApp& m_app;
    std::unique_ptr<Ui::CIPPortDlg> m_ui;
};
