#pragma once

#include <QByteArray>
#include <QtGlobal>

// The image the marquee takes for attributes: a length, the body and a
// CRC-16 (CalculateChecksum type 1) over every byte before it, low byte
// first. The length is LE16, or 0 followed by LE32 when it does not fit.
QByteArray BuildChecksummedImage(const QByteArray& body, quint32 lengthField);
// The common case: the length field is the body's length.
QByteArray BuildChecksummedImage(const QByteArray& body);
