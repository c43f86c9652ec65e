/*
 * Gives the names that exports write for tag types and IO types, and the two byte counts a tag's
 * value rests on: its width, and the initial value bytes that the initial values image carries.
 */
#include "tags/taglist.h"

QString TagTypeName(std::int32_t type)
{
    switch (type) {
    case TAG_TYPE_PLC:
        return QStringLiteral("PLC");
    case TAG_TYPE_PLC2:
        return QStringLiteral("PLC2");
    case TAG_TYPE_INTERNAL:
        return QStringLiteral("INTERNAL");
    case TAG_TYPE_EXPRESSION:
        return QStringLiteral("EXPRESSION");
    default:
        return {};
    }
}

QString IoTypeName(std::uint8_t ioType)
{
    switch (ioType) {
    case IO_READ_WRITE:
        return QStringLiteral("R/W");
    case IO_READ_ONLY:
        return QStringLiteral("ROnly");
    case IO_WRITE_ONLY:
        return QStringLiteral("WOnly");
    default:
        return {};
    }
}

int CTagList::ValueWidth() const
{
    // A string's width is its character count rather than a table width, so a 10-character string
    // tag is 10 bytes wide.
    if (dataType == ASCII_STRING)
        return numberOfCharacters;
    const TagDataTypeInfo* info = FindDataType(dataType);
    return info ? int(info->bytes) : 0;
}

QByteArray CTagList::InitialValueBytes() const
{
    if (dataType == ASCII_STRING) {
        // The text is cut or padded with zero bytes to exactly the character count: a 10-character
        // tag with initial text "AB" gives 'A', 'B' and eight zeros. A negative count gives no
        // bytes.
        const int length = std::max(0, numberOfCharacters);
        QByteArray text = initialString.toLatin1().left(length);
        text.append(QByteArray(length - text.size(), '\0'));
        return text;
    }
    // Never more bytes than initialValue holds, and none for an unknown type, whose width is 0.
    const int width = std::min<int>(ValueWidth(), int(initialValue.size()));
    return QByteArray(reinterpret_cast<const char*>(initialValue.data()), std::max(0, width));
}
