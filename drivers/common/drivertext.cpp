/*
 * Moves text between Qt strings and the editor's fixed char buffers in both directions, never
 * touching a byte past the given capacity.
 */
#include "common/drivertext.h"

#include <cstring>

namespace vxdriver {

bool CopyText(char* destination, int capacity, const QByteArray& text)
{
    if (destination == nullptr || capacity <= 0)
        return false;
    // One byte is kept for the terminator: capacity 4 and text "ABCDE" copy "ABC" and return
    // false.
    const int length = std::min<int>(int(text.size()), capacity - 1);
    std::memcpy(destination, text.constData(), std::size_t(length));
    destination[length] = '\0';
    return length == text.size();
}

QString TextOf(const char* text, int capacity)
{
    if (text == nullptr)
        return {};
    const void* end = std::memchr(text, '\0', std::size_t(capacity));
    const int length = end ? int(static_cast<const char*>(end) - text) : capacity;
    return QString::fromUtf8(text, length);
}

}  // namespace vxdriver
