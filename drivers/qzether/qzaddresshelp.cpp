/*
 * Returns the Markdown help page for QZEther addresses. It is a string literal with static
 * storage, so the pointer stays valid for the whole run.
 */
#include "qzether/qzaddresshelp.h"

namespace qz {

const char* AddressHelpPage()
{
    // The page restates the rules that Parse and CheckAddress apply: areas 0, 1, 3 and 4; 5 or 6
    // digits; bits 0-15 on registers only; and the first configured node for bare references. A
    // change to those rules belongs here too.
    return R"(## QZEther Modbus TCP addresses

An address is the node of the QZEther card's node table, a colon, and the
Modbus reference number: `node:register`.

| First digit of the register | Area | Access | Examples |
|---|---|---|---|
| 0 | coils | read/write | `1:00001` |
| 1 | discrete inputs | read only | `1:10001` |
| 3 | input registers | read only | `1:30001` |
| 4 | holding registers | read/write | `1:40001`, `2:400001` |

Registers 1-9999 in 5 digits or 1-65536 in 6 digits. A bit of a register:
`1:40001.3` (bits 0-15). The node (1-247) must be configured on the card
(View/Edit PLC Com Setup). A register without a node, `40001`, goes to the
first configured node, so tags of a serial Modbus project carry over.

The editor shows the register in 5 digits up to 9999, else in 6:
`1:400001` becomes `1:40001`; `1:465536` stays.

### Which address for which data type

| Data type | Use | Examples |
|---|---|---|
| Discrete | a coil, a discrete input or a register bit | `1:00001`, `1:10001`, `1:40001.3` |
| 8- and 16-bit (signed, unsigned, BCD) | one input or holding register | `1:30001`, `1:40010` |
| 32-bit and FloatingPoint 32 bit | the register and the next one | `1:40020` uses 40020 and 40021 |
| String | registers from the one named, two characters each | `1:40100` |

Tags written by the marquee need a read/write area: coils or holding registers.
)";
}

}  // namespace qz
