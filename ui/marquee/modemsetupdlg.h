#pragma once

#include <QDialog>
#include <QStringList>
#include <memory>

#include "platform/modemoptions.h"

namespace Ui {
class CModemSetUpDlg;
}

// The modem options the communication library dials with. The device is one
// of the serial ports, by its place in the list.
class CModemSetUpDlg final : public QDialog {
    Q_OBJECT
public:
    // The library's buffers, terminator included.
    static constexpr int kCountryNameBuffer = 512;
    static constexpr int kAreaCodeBuffer = 256;
    static constexpr int kPhoneNumberBuffer = 512;
    static constexpr int kDisplayableNumberBuffer = 1024;
    static constexpr int kDialableNumberBuffer = 1024;

    CModemSetUpDlg(const ModemOptions& options, const QStringList& serialPorts, QWidget* parent = nullptr);
    ~CModemSetUpDlg() override;

    ModemOptions Options() const;

private:
    std::unique_ptr<Ui::CModemSetUpDlg> m_ui;
    ModemOptions m_original;
};

// The modem set-up behind "Configure Modem...": edits the library's modem
// options; true when the user changed them with OK.
bool ShowModemSetUpDlg(QWidget* parent);
