#pragma once

#include <QByteArray>
#include <QtGlobal>

// The images the marquee takes for attributes: they start with their own
// total length N (prefix, body and checksum) as LE16 — or 0 then LE32 when N
// does not fit — and end with a CRC-16 (CalculateChecksum type 1) over every
// byte before it, low byte first.
QByteArray BuildChecksummedImage(const QByteArray& body);
// An image whose first two bytes and last two are already its slots for the
// length and the checksum (the project attributes record): fills both in.
// Empty when it is too short to hold them.
QByteArray SealChecksummedImage(QByteArray image);
