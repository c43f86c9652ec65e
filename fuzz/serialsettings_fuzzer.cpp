// Fuzzes the serial drivers' attribute bodies (Modbus RTU, and DF1 in both
// body versions): a body taken is written back the same, in the current version.
#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "df1/df1settings.h"
#include "modbusrtu/modbussettings.h"

namespace {

template <typename Parse, typename Write>
void Check(const QByteArray& body, Parse parse, Write write)
{
    const auto settings = parse(body);
    if (!settings)
        return;
    const QByteArray again = write(*settings);
    // The current version is written back byte for byte; any taken body gives
    // one that reads back as the same settings.
    if (again.at(0) == body.at(0) && again != body)
        std::abort();
    if (parse(again) != settings)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray body(reinterpret_cast<const char*>(data), qsizetype(size));
    Check(body, vxdf1::ParseSettingsBody, vxdf1::SettingsBody);
    Check(body, vxmodbus::ParseSettingsBody, vxmodbus::SettingsBody);
    return 0;
}
