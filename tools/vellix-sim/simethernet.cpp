/*
 * Builds the two identification replies from the stored command 102 set-up text, and turns a
 * command 118 body into such a text. The text is read at fixed offsets: its byte 0 is the mode,
 * and three 4-byte addresses start at 2, 7 and 12, each behind one byte that is skipped.
 * SetupFromParameters writes that same layout, so addresses set by 118 are then reported by 103
 * and 119.
 */
#include "tools/vellix-sim/simethernet.h"

namespace simethernet {

namespace {

// A fixed MAC address of the simulated Ethernet controller.
const QByteArray kMac = QByteArrayLiteral("\x00\x50\xC2\x5A\x10\x01");
constexpr char kParametersOption = 1;
constexpr int kParametersSize = 1 + 12;

}  // namespace

QByteArray Identification(const SimState& state)
{
    QByteArray identification = kMac;
    const QByteArray& setup = state.ethernetSetup;
    // Only a set-up whose length byte is exactly 16 is parsed; an empty or other-length set-up
    // falls to the branch below.
    if (setup.size() == 1 + kSetupTextSize && quint8(setup[0]) == kSetupTextSize) {
        const QByteArray text = setup.mid(1);
        identification.append(char(text[0] == 1 ? 1 : 0));
        identification += text.mid(2, 4) + text.mid(7, 4) + text.mid(12, 4);
    } else {
        // A new marquee asks for its address.
        identification.append(char(1));
        identification.append(QByteArray(12, '\0'));
    }
    identification.append('\0');
    return identification;
}

QByteArray SecondIdentification(const SimState& state)
{
    const QByteArray identification = Identification(state);
    // Drops byte 6 (the mode) and the final 0: 6 MAC bytes, 12 address bytes and 2 zeros make 20
    // bytes again.
    return identification.left(6) + identification.mid(7, 12) + QByteArray(2, '\0');
}

std::optional<QByteArray> SetupFromParameters(const QByteArray& payload)
{
    if (payload.size() < kParametersSize || payload[0] != kParametersOption)
        return std::nullopt;
    QByteArray setup(1, char(kSetupTextSize));
    // Mode 0 makes Identification report static addressing; each 1 fills the byte that
    // Identification skips before an address.
    setup.append(char(0));
    setup.append(char(1));
    setup += payload.mid(1, 4);
    setup.append(char(1));
    setup += payload.mid(5, 4);
    setup.append(char(1));
    setup += payload.mid(9, 4);
    return setup;
}

}  // namespace simethernet
