/*
 * Reads and writes whole files and builds byte arrays from integers or texts, for tests that spell
 * out byte layouts.
 */
#include "bytetestsupport.h"

#include <QFile>
#include <stdexcept>

QByteArray ReadWholeFile(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened gives an empty array, the same as an empty file.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

void WriteWholeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write test file");
}

QByteArray B(std::initializer_list<int> bytes)
{
    QByteArray out;
    // Each int becomes one byte, so 147 is stored as 0x93.
    for (const int byte : bytes)
        out.append(char(byte));
    return out;
}

QByteArray Z(const QByteArray& text)
{
    QByteArray out = text;
    out.append('\0');
    return out;
}
