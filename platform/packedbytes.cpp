/*
 * Packs values into a byte array and reads them back. The writer appends variable-length numbers,
 * raw bytes and length-prefixed strings, and the reader walks the same layout with a position that
 * never passes the end. A failed read moves the position to the end, so every later read fails
 * too.
 */
#include "platform/packedbytes.h"

void CPackedWriter::Number(std::uint32_t value)
{
    // For example, 300 is written as 0xAC then 0x02: the low seven bits with the high bit set,
    // then the rest.
    while (value >= 0x80) {
        m_bytes.append(char((value & 0x7F) | 0x80));
        value >>= 7;
    }
    m_bytes.append(char(value));
}

void CPackedWriter::Raw(std::span<const std::uint8_t> bytes)
{
    m_bytes.append(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

void CPackedWriter::Bytes(const QByteArray& bytes)
{
    Number(std::uint32_t(bytes.size()));
    m_bytes.append(bytes);
}

void CPackedWriter::Text(const QString& text)
{
    Number(std::uint32_t(text.size()));
    // Each UTF-16 unit takes two bytes, in the order they lie in memory; the reader's Text copies
    // them back the same way.
    m_bytes.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
}

std::uint32_t CPackedReader::Fail()
{
    m_failed = true;
    // Jumping to the end makes every later read hit the bound and return zero or empty.
    m_at = m_bytes.size();
    return 0;
}

std::uint32_t CPackedReader::Number()
{
    std::uint32_t value = 0;
    // A number takes at most five bytes, with shifts 0 to 28; a fifth byte that still has its high
    // bit set fails the read.
    for (int shift = 0; shift < 35; shift += 7) {
        if (m_at >= m_bytes.size())
            return Fail();
        const std::uint8_t byte = m_bytes[m_at++];
        value |= std::uint32_t(byte & 0x7F) << shift;
        if ((byte & 0x80) == 0)
            return value;
    }
    return Fail();
}

std::uint16_t CPackedReader::Number16()
{
    const std::uint32_t value = Number();
    return value > 0xFFFF ? std::uint16_t(Fail()) : std::uint16_t(value);
}

std::uint8_t CPackedReader::Byte()
{
    return m_at < m_bytes.size() ? m_bytes[m_at++] : std::uint8_t(Fail());
}

void CPackedReader::Raw(std::span<std::uint8_t> into)
{
    if (into.size() > Left()) {
        Fail();
        // The target is zero-filled so a short read leaves no stale bytes in it.
        std::ranges::fill(into, std::uint8_t(0));
        return;
    }
    std::copy_n(m_bytes.begin() + std::ptrdiff_t(m_at), into.size(), into.begin());
    m_at += into.size();
}

QByteArray CPackedReader::Bytes()
{
    const std::uint32_t length = Number();
    if (length > Left()) {
        Fail();
        return {};
    }
    QByteArray bytes(reinterpret_cast<const char*>(m_bytes.data() + m_at), qsizetype(length));
    m_at += length;
    return bytes;
}

QString CPackedReader::Text()
{
    const std::uint32_t units = Number();
    // Comparing units with half the bytes left ensures units * 2 never runs past the end.
    if (units > Left() / 2) {
        Fail();
        return {};
    }
    QString text(qsizetype(units), Qt::Uninitialized);
    std::copy_n(m_bytes.begin() + std::ptrdiff_t(m_at), std::size_t(units) * 2, reinterpret_cast<std::uint8_t*>(text.data()));
    m_at += std::size_t(units) * 2;
    return text;
}

std::uint32_t PackedFlags(std::initializer_list<bool> flags)
{
    std::uint32_t bits = 0;
    int bit = 0;
    // For example, {true, false, true} gives 5.
    for (const bool flag : flags)
        bits |= std::uint32_t(flag) << bit++;
    return bits;
}
