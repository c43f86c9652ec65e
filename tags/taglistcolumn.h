#pragma once

// The columns of a tag list, in the order an export writes them and an
// import maps them.
enum class TagListColumn {
    Name,
    DataType,
    AddressOrExpression,
    NumberOfCharacters,
    InitialValue,
    Retentive,
    TagType,
    WriteTag,
};
inline constexpr int kTagListColumnCount = 8;
