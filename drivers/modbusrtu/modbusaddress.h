#pragma once

#include <QString>
#include <cstdint>
#include <optional>

// A Modbus data reference as users type it: the area digit, then the 1-based
// item number in the 5-digit (40001) or 6-digit (400001) form, and for a
// register an optional bit (400001.3). The canonical text is always the
// 6-digit form, so 40001 and 400001 name the same thing and sort together.
namespace vxmodbus {

enum class ModbusArea : std::uint8_t {
    Coil = 0,
    DiscreteInput = 1,
    InputRegister = 3,
    HoldingRegister = 4,
};

constexpr std::uint8_t kNoBit = 0xFF;
constexpr int kMaxItemNumber = 65536;
constexpr int kMaxFiveDigitItem = 9999;
constexpr int kBitsPerRegister = 16;

struct ModbusAddress {
    ModbusArea area = ModbusArea::HoldingRegister;
    // 0-based: item number minus one, as the protocol sends it.
    std::uint16_t offset = 0;
    std::uint8_t bit = kNoBit;

    bool HasBit() const { return bit != kNoBit; }
    int ItemNumber() const { return int(offset) + 1; }
    friend bool operator==(const ModbusAddress&, const ModbusAddress&) = default;
};

bool IsRegisterArea(ModbusArea area);
bool IsAreaDigit(int digit);

// None for anything that is not a whole address; surrounding blanks are allowed.
std::optional<ModbusAddress> ParseModbusAddress(const QString& text);
// The 6-digit form: "400001", "400001.3", "000017".
QString CanonicalText(const ModbusAddress& address);
// Whether the value may be written: coils and holding registers only.
bool IsWritable(const ModbusAddress& address);

}  // namespace vxmodbus
