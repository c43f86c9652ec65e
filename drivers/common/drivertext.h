#pragma once

#include <QByteArray>
#include <QString>
#include <cstddef>

#include "drivers/api/plcdriverapi.h"

// Marks a function as one of the driver's C exports.
#define VX_DRIVER_EXPORT extern "C" __attribute__((visibility("default")))

namespace vxdriver {

// Copies text into a caller's buffer of capacity bytes, cut to fit and always
// NUL-terminated; false when it had to be cut or there is no room at all.
bool CopyText(char* destination, int capacity, const QByteArray& text);
inline bool CopyText(char* destination, int capacity, const QString& text)
{
    return CopyText(destination, capacity, text.toUtf8());
}

// The text of a NUL-terminated buffer the editor passed in, read no further
// than capacity bytes; empty for a null pointer.
QString TextOf(const char* text, int capacity = VX_PLC_ADDRESS_MAX);

}  // namespace vxdriver
