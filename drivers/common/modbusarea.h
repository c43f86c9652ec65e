#pragma once

#include <QString>

namespace vxdriver {

// A Modbus data area by the first digit of its 5- or 6-digit reference, as a
// plant engineer reads it in the reasons the address controls give.
inline QString ModbusAreaName(int digit)
{
    switch (digit) {
    case 0:
        return QStringLiteral("coil");
    case 1:
        return QStringLiteral("discrete input");
    case 3:
        return QStringLiteral("input register");
    default:
        return QStringLiteral("holding register");
    }
}

}  // namespace vxdriver
