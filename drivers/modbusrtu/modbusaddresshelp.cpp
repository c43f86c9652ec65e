/*
 * Returns a fixed Markdown page on the address forms and on which data types fit which area. The
 * raw literal has static storage, so the pointer stays valid for the caller.
 */
#include "modbusrtu/modbusaddresshelp.h"

namespace vxmodbus {

const char* AddressHelpPage()
{
    // The ranges and examples mirror ParseModbusAddress, CanonicalText and ItemsFor, so a change
    // to those rules needs a matching change here. For example, "40001.03" shows as "400001.3"
    // because the bit is printed unpadded.
    return R"(## Modbus RTU addresses

An address is the Modbus reference number as the PLC's documentation lists it:
the first digit names the area, the rest is the item number.

| First digit | Area | Access | 5-digit form | 6-digit form |
|---|---|---|---|---|
| 0 | coils | read/write | 00001-09999 | 000001-065536 |
| 1 | discrete inputs | read only | 10001-19999 | 100001-165536 |
| 3 | input registers | read only | 30001-39999 | 300001-365536 |
| 4 | holding registers | read/write | 40001-49999 | 400001-465536 |

A single bit of a register: the register, a dot and the bit 0-15, `400001.3`.

The editor always shows the 6-digit form: `40001` becomes `400001`,
`40001.03` becomes `400001.3`. Item 0 (`40000`) does not exist.

### Which address for which data type

| Data type | Use | Examples |
|---|---|---|
| Discrete | a coil, a discrete input or a register bit | `000001`, `100017`, `400001.3` |
| 8- and 16-bit (signed, unsigned, BCD) | one input or holding register | `300001`, `400010` |
| 32-bit and FloatingPoint 32 bit | the register and the next one | `400020` uses 400020 and 400021 |
| String | two characters per register, from the register named | `400100` for 20 characters uses 400100-400109 |

A 32-bit or float tag cannot start at the last register, `465536`.
Tags written by the marquee need a read/write area: coils or holding registers.
)";
}

}  // namespace vxmodbus
