/*
 * Supplies the address syntax page as one constant Markdown string: a table of file types with
 * their forms and access, the canonical form the editor shows, and a table pairing tag data types
 * with the addresses that can hold them. The ranges and rules in it are written out by hand, so a
 * change to the file type table or to the data type check must be repeated in this text.
 */
#include "df1/df1addresshelp.h"

namespace vxdf1 {

const char* AddressHelpPage()
{
    // The raw string literal has static storage, so the returned pointer stays valid for the life
    // of the module and is not freed by the caller. The 0-4095 range of a whole-file bit follows
    // from 256 elements of 16 bits, so B3/16 is element 16 / 16 = 1, bit 0. The 82-character
    // string limit and the two-element rule for 32-bit words match kMaxStringCharacters and
    // ElementsFor.
    return R"(## SLC 500 / MicroLogix addresses (DF1)

An address names a data table file as RSLogix 500 shows it: the file type,
the file number, a colon and the element; then a bit, or a member of a timer,
counter or control.

| File type | Holds | Form | Examples | Access |
|---|---|---|---|---|
| O | outputs (file 0) | `O:e`, `O:e/b` | `O:0`, `O:0/1` | read/write |
| I | inputs (file 1) | `I:e`, `I:e/b` | `I:1/0` | read only |
| S | status (file 2) | `S:e`, `S:e/b` | `S:2/5` | read only |
| B | bits | `Bf:e`, `Bf:e/b`, `Bf/n` | `B3:1/0`, `B3/16` | read/write |
| T | timers | `Tf:e.PRE` `.ACC` `.EN` `.TT` `.DN` | `T4:0.ACC`, `T4:0.DN` | PRE, ACC read/write; bits read only |
| C | counters | `Cf:e.PRE` `.ACC` `.CU` `.CD` `.DN` `.OV` `.UN` | `C5:0.PRE` | PRE, ACC read/write; bits read only |
| R | controls | `Rf:e.LEN` `.POS` `.EN` `.EU` `.DN` `.EM` `.ER` `.UL` `.IN` `.FD` | `R6:0.LEN` | LEN, POS read/write; bits read only |
| N | integers | `Nf:e`, `Nf:e/b` | `N7:0`, `N7:0/3` | read/write |
| F | floats | `Ff:e` | `F8:0` | read/write |
| ST | strings | `STf:e` | `ST9:0` | read/write |
| L | long integers | `Lf:e`, `Lf:e/b` | `L10:0`, `L10:0/31` | read/write |
| A | ASCII | `Af:e` | `A11:0` | read/write |

File numbers (f) are 3-255; elements (e) 0-255; bits (b) 0-15, 0-31 in L
files; a bit through a whole bit file (n) 0-4095. Upper or lower case both do.

The editor shows the address in one form: upper case, no file number for O,
I and S, members after a dot, a bit through the file as element and bit:
`o0:3` becomes `O:3`, `t4:0/dn` becomes `T4:0.DN`, `B3/16` becomes `B3:1/0`.

### Which address for which data type

| Data type | Use | Examples |
|---|---|---|
| Discrete | any bit, or a status bit of a timer, counter or control | `B3:0/5`, `N7:0/3`, `I:1/0`, `T4:0.DN` |
| 8- and 16-bit (signed, unsigned, BCD) | a word of O, I, S, B, N, A, or PRE/ACC/LEN/POS | `N7:0`, `T4:0.ACC`, `C5:0.PRE` |
| 32-bit | a long, or two words of O, I, S, B, N | `L10:0`, `N7:10` (uses N7:10 and N7:11) |
| FloatingPoint 32 bit | a float element | `F8:0` |
| String | a string element (up to 82 characters) or ASCII words, two characters each | `ST9:0`, `A11:0` |

Tags written by the marquee need a read/write address: not I, S, or the status
bits of timers, counters and controls.
)";
}

}  // namespace vxdf1
