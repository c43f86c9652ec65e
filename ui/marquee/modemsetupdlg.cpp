/*
 * Edits the modem options kept by the serial library. ShowModemSetUpDlg reads the options and the
 * system's serial ports, shows the dialog and, on OK, writes back Options. Options starts from the
 * options given and overwrites only the fields the dialog edits.
 */
#include "ui/marquee/modemsetupdlg.h"

#include "comm/serialportlist.h"
#include "platform/serialcomm.h"
#include "ui_modemsetupdlg.h"

CModemSetUpDlg::CModemSetUpDlg(const ModemOptions& options, const QStringList& serialPorts, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::CModemSetUpDlg>()), m_original(options)
{
    m_ui->setupUi(this);
    // One place of each buffer holds the terminator.
    m_ui->editCountry->setMaxLength(kCountryNameBuffer - 1);
    m_ui->editAreaCode->setMaxLength(kAreaCodeBuffer - 1);
    m_ui->editPhone->setMaxLength(kPhoneNumberBuffer - 1);
    m_ui->editDisplayable->setMaxLength(kDisplayableNumberBuffer - 1);
    m_ui->editDialable->setMaxLength(kDialableNumberBuffer - 1);

    m_ui->editCountry->setText(options.countryName);
    m_ui->editAreaCode->setText(options.areaCode);
    m_ui->editPhone->setText(options.phoneNumber);
    m_ui->editDisplayable->setText(options.displayableNumber);
    m_ui->editDialable->setText(options.dialableNumber);
    m_ui->checkUseCountryAndArea->setChecked(options.useCountryAndAreaCode);
    m_ui->editInitialization->setText(options.initializationCommand);
    m_ui->comboDevice->addItems(serialPorts);
    // A stored device outside the current list, such as 3 when there are two ports, leaves the box
    // empty instead of picking another port.
    m_ui->comboDevice->setCurrentIndex(options.deviceId >= 0 && options.deviceId < serialPorts.size() ? options.deviceId
                                                                                                     : -1);
}

CModemSetUpDlg::~CModemSetUpDlg() = default;

ModemOptions CModemSetUpDlg::Options() const
{
    // Starting from the original keeps every option the dialog has no field for.
    ModemOptions options = m_original;
    options.countryName = m_ui->editCountry->text();
    options.areaCode = m_ui->editAreaCode->text();
    options.phoneNumber = m_ui->editPhone->text();
    options.displayableNumber = m_ui->editDisplayable->text();
    options.dialableNumber = m_ui->editDialable->text();
    options.useCountryAndAreaCode = m_ui->checkUseCountryAndArea->isChecked();
    options.initializationCommand = m_ui->editInitialization->text();
    // A device that is not plugged in now stays chosen.
    if (m_ui->comboDevice->currentIndex() >= 0)
        options.deviceId = m_ui->comboDevice->currentIndex();
    return options;
}

bool ShowModemSetUpDlg(QWidget* parent)
{
    CModemSetUpDlg dialog(CSerialComm::GetModemOptions(), CSerialPortWatcher::SystemPorts(), parent);
    // Cancel leaves the library's options as they were.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    CSerialComm::SetModemOptions(dialog.Options());
    return true;
}
