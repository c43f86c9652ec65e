/*
 * Builds the communication set-up window from the given settings and yields the edited ones or
 * none. Each number field gets the range ParseSettingsBody accepts. A check runs over the numbers
 * and the node pair, and a collector copies the widget values into a Df1Settings. RunSaving is
 * handed the collector and the caller's save function, which LaunchObject makes write the
 * attribute file; LaunchObject takes an empty result as nothing changed.
 */
#include "df1/df1setupdialog.h"

#include <QComboBox>
#include <QSpinBox>

#include "common/serialchoices.h"
#include "common/setupdialog.h"

namespace vxdf1 {

std::optional<Df1Settings> EditSettings(const Df1Settings& settings,
                                        const std::function<bool(const Df1Settings&)>& save, QWidget* parent)
{
    vxdriver::SetupDialog dialog(QStringLiteral("Allen-Bradley DF1 Communication Setup"), parent);
    // These ranges match those ParseSettingsBody accepts, so values collected here pass its checks
    // when the file is read again.
    QSpinBox* station = dialog.AddNumber(QStringLiteral("Processor &node address:"), QStringLiteral("stationAddress"),
                                         0, 254, settings.stationAddress);
    QSpinBox* marquee = dialog.AddNumber(QStringLiteral("&Marquee node address:"), QStringLiteral("marqueeNode"), 0,
                                         254, settings.marqueeNode);
    // The current value is given as the choice value to select; ChoiceValue reads the selected one
    // back in collect.
    QComboBox* baud = dialog.AddChoice(QStringLiteral("&Baud rate:"), QStringLiteral("baudRate"),
                                       vxdriver::BaudRateChoices(), int(settings.baudRate));
    QComboBox* parity = dialog.AddChoice(QStringLiteral("&Parity:"), QStringLiteral("parity"),
                                         vxdriver::ParityChoices(), int(settings.parity));
    // CRC is listed first, but the selection comes from the current setting, not from the list
    // order.
    QComboBox* errorCheck = dialog.AddChoice(
        QStringLiteral("&Error check:"), QStringLiteral("errorCheck"),
        {{QStringLiteral("CRC"), int(ErrorCheck::Crc)}, {QStringLiteral("BCC"), int(ErrorCheck::Bcc)}},
        int(settings.errorCheck));
    QComboBox* duplex = dialog.AddChoice(
        QStringLiteral("&Duplex:"), QStringLiteral("duplex"),
        {{QStringLiteral("Full duplex"), int(Duplex::Full)}, {QStringLiteral("Half duplex"), int(Duplex::Half)}},
        int(settings.duplex));
    QSpinBox* timeout = dialog.AddNumber(QStringLiteral("Response &timeout:"), QStringLiteral("responseTimeout"), 50,
                                         10000, settings.timeoutMs, QStringLiteral(" ms"));
    QSpinBox* poll = dialog.AddNumber(QStringLiteral("Poll &interval:"), QStringLiteral("pollInterval"), 10, 60000,
                                      settings.pollIntervalMs, QStringLiteral(" ms"));
    QSpinBox* retries
        = dialog.AddNumber(QStringLiteral("&Retries:"), QStringLiteral("retries"), 0, 10, settings.retries);
    dialog.SetCheck([=]() -> std::optional<vxdriver::SetupRefusal> {
        // The numeric boxes are checked in this order, and the first refusal ends the check.
        for (const auto& [box, what] : {std::pair{station, QStringLiteral("The processor node address")},
                                        std::pair{marquee, QStringLiteral("The marquee node address")},
                                        std::pair{timeout, QStringLiteral("The response timeout")},
                                        std::pair{poll, QStringLiteral("The poll interval")},
                                        std::pair{retries, QStringLiteral("The number of retries")}}) {
            if (auto refusal = vxdriver::SetupDialog::CheckNumber(box, what))
                return refusal;
        }
        // The marquee and the processor must not share a node; the refusal points at the marquee
        // box. Example: both set to 1 gives "both are 1."
        if (marquee->value() == station->value())
            return vxdriver::SetupRefusal{
                QStringLiteral("The marquee node address must differ from the processor's: both are %1.")
                    .arg(station->value()),
                marquee};
        return std::nullopt;
    });
    const auto collect = [=] {
        // Starting from the given settings keeps any field without a widget as it was.
        Df1Settings edited = settings;
        // The narrowing casts keep every value because each box's range fits its field: 0-254 in a
        // byte, up to 60000 in 16 bits.
        edited.stationAddress = std::uint8_t(station->value());
        edited.marqueeNode = std::uint8_t(marquee->value());
        edited.baudRate = std::uint32_t(vxdriver::ChoiceValue(baud));
        edited.parity = Parity(vxdriver::ChoiceValue(parity));
        edited.errorCheck = ErrorCheck(vxdriver::ChoiceValue(errorCheck));
        edited.duplex = Duplex(vxdriver::ChoiceValue(duplex));
        edited.timeoutMs = std::uint16_t(timeout->value());
        edited.pollIntervalMs = std::uint16_t(poll->value());
        edited.retries = std::uint8_t(retries->value());
        return edited;
    };
    // The last argument is passed to RunSaving as the name of what save writes.
    return dialog.RunSaving<Df1Settings>(collect, save, QStringLiteral("the attribute file"));
}

}  // namespace vxdf1
