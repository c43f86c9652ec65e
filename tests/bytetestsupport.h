// Bytes and files for tests that spell out byte layouts; Qt Core only, so
// that the driver tests can use them as well.
#pragma once

#include <QByteArray>
#include <QString>
#include <initializer_list>

QByteArray ReadWholeFile(const QString& path);
// Throws when the file cannot be written whole.
void WriteWholeFile(const QString& path, const QByteArray& bytes);

// Bytes written out one by one, for byte layouts spelled out in tests.
QByteArray B(std::initializer_list<int> bytes);
// A text and its 0 byte.
QByteArray Z(const QByteArray& text);
