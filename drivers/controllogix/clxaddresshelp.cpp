/*
 * Returns the ControlLogix address help as one Markdown raw string literal: a table of the address
 * forms, the rules for names and indexes, and a table matching each data type to the kind of Logix
 * tag it should address.
 */
#include "controllogix/clxaddresshelp.h"

namespace clx {

const char* AddressHelpPage()
{
    // The limits stated here are the ones ClxAddress::Parse and CheckAddress enforce: station
    // 1-255, 40-character segments, three dimensions, bits 0-31 as the last member, and Discrete
    // only for bits. A change to those checks must be repeated in this text. The pointer refers to
    // a string literal, so it stays valid for the whole run.
    return R"(## ControlLogix addresses (EtherNet/IP)

An address is the PLC's station number, `>`, and the tag name as RSLogix 5000
(Studio 5000) shows it:

| What | Form | Examples |
|---|---|---|
| controller tag | `id>Name` | `1>Motor_Speed` |
| program tag | `id>Program:Program.Name` | `1>Program:MainProgram.Fill_Level` |
| array element | `id>Name[i]`, up to three indexes | `1>Recipe[3]`, `2>Grid[2,5]` |
| structure member | `id>Name.Member` | `1>Tank.Level`, `1>Line[2].Station.Count` |
| bit of an integer | a number 0-31 as the last member | `1>Status.5` |

The station (1-255) must be one of the PLCs of the project's PLC list
(View/Edit PLC Com Setup). Names start with a letter or `_`, hold letters,
digits and `_`, have no double or trailing `_` and at most 40 characters.
Indexes are plain numbers without leading zeros. The program prefix is shown
as `Program:`; everything else is kept as typed (Logix ignores case).

### Which address for which data type

| Data type | Logix tag | Examples |
|---|---|---|
| Discrete | a BOOL tag or a bit of an integer | `1>Pump_Run`, `1>Status.5` |
| Signed or unsigned 8 bit | a SINT | `1>Batch_Step` |
| Signed or unsigned 16 bit, BCD | an INT | `1>Recipe[3]` |
| 32-bit | a DINT | `1>Line[2].Station.Count` |
| FloatingPoint 32 bit | a REAL | `1>Tank.Level` |
| String | a STRING | `1>Program:MainProgram.Batch_Name` |

The marquee reads the tag as it is in the PLC, so choose the data type of the
Logix tag. A bit address such as `1>Status.5` holds Discrete only.
)";
}

}  // namespace clx
