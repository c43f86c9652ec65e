// Fuzzes the address controls' checks of every driver: a verdict always comes
// with its reason or canonical form, the canonical form checks to itself, and
// for the drivers that need no project data the check agrees with ValidatePlc.
#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include "controllogix/clxaddresscheck.h"
#include "df1/df1addresscheck.h"
#include "df1/df1drivercalls.h"
#include "df1/df1mapdata.h"
#include "drivers/api/plcdriverapi.h"
#include "modbusrtu/modbusaddresscheck.h"
#include "modbusrtu/modbusdrivercalls.h"
#include "modbusrtu/modbusmapdata.h"
#include "qzether/qzaddresscheck.h"

namespace {

using vxdriver::AddressCheck;
using vxdriver::AddressVerdict;
using Check = std::function<AddressCheck(const QString&, int)>;
using Validate = int (*)(unsigned char*, char*);

// Trapping makes the fuzzer record the input as a crash, and unlike assert it stays active in
// every build.
void Require(bool condition)
{
    if (!condition)
        __builtin_trap();
}

void CheckOne(const Check& check, const QString& text, int dataType)
{
    const AddressCheck result = check(text, dataType);
    // Empty must come exactly when the text is blank after trimming: "  " must be Empty, and " x"
    // must not.
    Require((result.verdict == AddressVerdict::Empty) == text.trimmed().isEmpty());
    // Invalid carries only a reason, WrongDataType both a reason and a canonical form, and Valid
    // only a canonical form.
    Require(result.verdict != AddressVerdict::Invalid || (!result.reason.isEmpty() && result.canonical.isEmpty()));
    Require(result.verdict != AddressVerdict::WrongDataType || (!result.reason.isEmpty() && !result.canonical.isEmpty()));
    Require(result.verdict != AddressVerdict::Valid || (result.reason.isEmpty() && !result.canonical.isEmpty()));
    if (result.canonical.isEmpty())
        return;
    // The canonical form must be a fixed point: checking it again with the same data type gives
    // the same verdict and the same text.
    const AddressCheck again = check(result.canonical, dataType);
    Require(again.verdict == result.verdict && again.canonical == result.canonical);
}

// What ValidatePlc makes of the same text: the canonical form, or nothing.
void AgreesWithValidation(const Check& check, Validate validate, std::size_t mapBytes, const QByteArray& utf8)
{
    // Text that fills the buffer or holds an embedded NUL cannot be passed as a C string of the
    // editor's size, so it is skipped.
    if (utf8.size() >= VX_PLC_ADDRESS_MAX || utf8.contains('\0'))
        return;
    std::vector<char> address(VX_PLC_ADDRESS_MAX, '\0');
    std::memcpy(address.data(), utf8.constData(), std::size_t(utf8.size()));
    std::vector<unsigned char> map(mapBytes, 0);
    // The comparison below reads address after validate as the canonical text that validate leaves
    // there.
    const bool accepted = validate(map.data(), address.data()) != VX_PLC_ADDRESS_INVALID;
    const AddressCheck result = check(QString::fromUtf8(utf8), vxdriver::kNoDataType);
    // Blank text is not compared, whatever validate says about it.
    if (result.verdict == AddressVerdict::Empty)
        return;
    Require(accepted == result.IsValid());
    if (accepted)
        Require(result.canonical == QString::fromUtf8(address.data()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    // The first byte picks the data type, from none (-1) to ASCII_STRING.
    const int dataType = int(data[0] % 14) - 1;
    const QByteArray utf8(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const QString text = QString::fromUtf8(utf8);
    const Check modbus = [](const QString& t, int d) { return vxmodbus::CheckAddress(t, d); };
    const Check df1 = [](const QString& t, int d) { return vxdf1::CheckAddress(t, d); };
    const Check clx = [](const QString& t, int d) {
        // Only odd station numbers count as known, so inputs reach both the known and the unknown
        // station paths.
        return clx::CheckAddress(t, d, [](int station) { return station % 2 == 1; });
    };
    const Check qz = [](const QString& t, int d) {
        // Node numbers up to 8 count as known.
        return qz::CheckAddress(t, d, [](int node) { return node <= 8; }, 1);
    };
    for (const Check* check : {&modbus, &df1, &clx, &qz})
        CheckOne(*check, text, dataType);
    // Only these two checks are compared with validation, because the ControlLogix and QZEther
    // checks depend on the station sets supplied above.
    AgreesWithValidation(modbus, vxmodbus::ValidateAddressBuffers, vxmodbus::kMapBytes, utf8);
    AgreesWithValidation(df1, vxdf1::ValidateAddressBuffers, vxdf1::kMapBytes, utf8);
    return 0;
}
