#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <span>

// The byte stream the undo history packs what it holds into: numbers as
// 7-bit groups, low group first, the high bit set while more follow; byte
// strings and texts with their length in front. Small numbers, which most
// fields are, take one byte.
class CPackedWriter {
public:
    void Number(std::uint32_t value);
    void Byte(std::uint8_t value) { m_bytes.append(char(value)); }
    void Raw(std::span<const std::uint8_t> bytes);
    void Bytes(const QByteArray& bytes);
    // Its UTF-16 units as they are, so that no text changes on the way.
    void Text(const QString& text);
    void Reserve(qsizetype size) { m_bytes.reserve(size); }
    QByteArray Take() { return std::move(m_bytes); }

private:
    QByteArray m_bytes;
};

// Reads what CPackedWriter wrote, never past the end: a read that would
// fails the reader, and every read after gives zeros.
class CPackedReader {
public:
    explicit CPackedReader(const QByteArray& bytes)
        : m_bytes(reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size()))
    {
    }

    bool Failed() const { return m_failed; }
    bool AtEnd() const { return m_at == m_bytes.size(); }
    std::size_t Left() const { return m_bytes.size() - m_at; }

    std::uint32_t Number();
    // A number that must fit 16 bits; a larger one fails the reader.
    std::uint16_t Number16();
    std::uint8_t Byte();
    void Raw(std::span<std::uint8_t> into);
    QByteArray Bytes();
    QString Text();

private:
    std::uint32_t Fail();

    std::span<const std::uint8_t> m_bytes;
    std::size_t m_at = 0;
    bool m_failed = false;
};

// Flags packed into one number, the first the lowest bit.
std::uint32_t PackedFlags(std::initializer_list<bool> flags);
inline bool PackedFlag(std::uint32_t flags, int bit) { return ((flags >> bit) & 1U) != 0; }

// Deflated fast: what the history holds is packed at every step taken.
inline QByteArray Deflated(const QByteArray& bytes) { return qCompress(bytes, 1); }
inline QByteArray Inflated(const QByteArray& bytes) { return qUncompress(bytes); }
