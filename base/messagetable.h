#pragma once

#include <span>

// The program's one table of numbered messages: resource number to text.
// Returns nullptr when the table holds no string with that number.
const char* LoadMessageString(int id);

// Every entry of the table, sorted by number (for checks over the whole table).
struct MessageTableEntry {
    int id;
    const char* text;
};
std::span<const MessageTableEntry> AllMessages();
