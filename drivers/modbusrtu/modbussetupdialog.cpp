/*
 * Shows the Modbus RTU serial settings in a set-up dialog and returns what the user saves. Each
 * field is created with the range of its slot in the settings body. A check refuses numbers typed
 * outside those ranges. A collector builds the edited settings, which RunSaving hands to the save
 * callback. The caller's settings seed every field, so cancelling changes nothing.
 */
#include "modbusrtu/modbussetupdialog.h"

#include <QComboBox>
#include <QSpinBox>

#include "common/serialchoices.h"
#include "common/setupdialog.h"

namespace vxmodbus {

std::optional<ModbusSettings> EditSettings(const ModbusSettings& settings,
                                           const std::function<bool(const ModbusSettings&)>& save, QWidget* parent)
{
    vxdriver::SetupDialog dialog(QStringLiteral("Modbus RTU Communication Setup"), parent);
    // The bounds 1-247 are the slave address range the settings body allows; the later number
    // fields likewise use the timeout, poll and retry ranges of the body.
    QSpinBox* slave = dialog.AddNumber(QStringLiteral("&Slave address:"), QStringLiteral("slaveAddress"), 1, 247,
                                       settings.slaveAddress);
    QComboBox* baud = dialog.AddChoice(QStringLiteral("&Baud rate:"), QStringLiteral("baudRate"),
                                       vxdriver::BaudRateChoices(), int(settings.baudRate));
    QComboBox* parity = dialog.AddChoice(QStringLiteral("&Parity:"), QStringLiteral("parity"),
                                         vxdriver::ParityChoices(), int(settings.parity));
    QComboBox* dataBits = dialog.AddChoice(QStringLiteral("&Data bits:"), QStringLiteral("dataBits"),
                                           {{QStringLiteral("7"), 7}, {QStringLiteral("8"), 8}}, settings.dataBits);
    QComboBox* stopBits = dialog.AddChoice(QStringLiteral("St&op bits:"), QStringLiteral("stopBits"),
                                           {{QStringLiteral("1"), 1}, {QStringLiteral("2"), 2}}, settings.stopBits);
    QSpinBox* timeout = dialog.AddNumber(QStringLiteral("Response &timeout:"), QStringLiteral("responseTimeout"), 50,
                                         10000, settings.timeoutMs, QStringLiteral(" ms"));
    QSpinBox* poll = dialog.AddNumber(QStringLiteral("Poll &interval:"), QStringLiteral("pollInterval"), 10, 60000,
                                      settings.pollIntervalMs, QStringLiteral(" ms"));
    QSpinBox* retries
        = dialog.AddNumber(QStringLiteral("&Retries:"), QStringLiteral("retries"), 0, 10, settings.retries);
    // Only the four spin boxes are checked, since the baud, parity, data and stop bit fields take
    // their values from fixed lists. The first refusal in the order listed is the one reported.
    dialog.SetCheck([=]() -> std::optional<vxdriver::SetupRefusal> {
        for (const auto& [box, what] : {std::pair{slave, QStringLiteral("The slave address")},
                                        std::pair{timeout, QStringLiteral("The response timeout")},
                                        std::pair{poll, QStringLiteral("The poll interval")},
                                        std::pair{retries, QStringLiteral("The number of retries")}}) {
            if (auto refusal = vxdriver::SetupDialog::CheckNumber(box, what))
                return refusal;
        }
        return std::nullopt;
    });
    const auto collect = [=] {
        // Starting from a copy keeps any field the dialog does not show. The narrowing casts below
        // fit because each spin box is bounded within its type; for example, a poll interval of at
        // most 60000 fits in 16 bits.
        ModbusSettings edited = settings;
        edited.slaveAddress = std::uint8_t(slave->value());
        edited.baudRate = std::uint32_t(vxdriver::ChoiceValue(baud));
        // The chosen parity value is cast straight to the enum, whose members are 0 none, 1 odd
        // and 2 even.
        edited.parity = Parity(vxdriver::ChoiceValue(parity));
        edited.dataBits = std::uint8_t(vxdriver::ChoiceValue(dataBits));
        edited.stopBits = std::uint8_t(vxdriver::ChoiceValue(stopBits));
        edited.timeoutMs = std::uint16_t(timeout->value());
        edited.pollIntervalMs = std::uint16_t(poll->value());
        edited.retries = std::uint8_t(retries->value());
        return edited;
    };
    // RunSaving gets the collector rather than finished settings, so the fields are read when it
    // calls the collector. The last string names what is being saved.
    return dialog.RunSaving<ModbusSettings>(collect, save, QStringLiteral("the attribute file"));
}

}  // namespace vxmodbus
