#pragma once

#include <QString>

#include "df1/df1address.h"

// Which tag data types (editor numbering, VX_PLC_TYPE_*) an address can hold.
// ValidatePlc has no data type, so the check is made here: FormConfigAttributes
// refuses a mismatch, and the host may call it when a tag is saved.
//   any bit (N7:0/3, T4:0.DN): DISCRETE only;
//   a word of O, I, S, B, N: 8- and 16-bit types, 32-bit types over two
//   elements (so not the last, 255);
//   PRE/ACC/LEN/POS words: 8- and 16-bit types;
//   L: 8-, 16- and 32-bit types; F: FLOATING_PT_32; ST: ASCII_STRING up to
//   82 characters; A: 8- and 16-bit types and ASCII_STRING, two characters
//   per element up to the end of the file.
namespace vxdf1 {

constexpr int kMaxStringCharacters = 82;

// Elements the value occupies; 0 when the type does not fit the address.
int ElementsFor(const Df1Address& address, int dataType, int valueWidth = 0);
bool IsDataTypeAllowed(const Df1Address& address, int dataType, int valueWidth = 0);
// False also when the address does not parse.
bool IsDataTypeAllowed(const QString& address, int dataType);

}  // namespace vxdf1
