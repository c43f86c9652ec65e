#pragma once

#include <QIODevice>
#include <array>
#include <cstdint>

// A 16-bit number kept as it travels: low byte, then high byte.
class CLsbMsb {
public:
    CLsbMsb() = default;
    explicit CLsbMsb(std::uint16_t value) { SetValue(value); }
    CLsbMsb(const CLsbMsb&) = default;
    CLsbMsb& operator=(const CLsbMsb&) = default;
    virtual ~CLsbMsb() = default;

    void SetValue(std::uint16_t value);
    std::uint16_t GetValue() const;
    // The number read the other way round, for the few fields sent high byte first.
    std::uint16_t GetSwapped() const;
    // Writes the low byte, then the high byte; false when the device fails.
    bool Write(QIODevice& file) const;

    std::uint8_t Low() const { return m_low; }
    std::uint8_t High() const { return m_high; }
    void SetBytes(std::uint8_t low, std::uint8_t high)
    {
        m_low = low;
        m_high = high;
    }

    bool operator==(const CLsbMsb& other) const { return m_low == other.m_low && m_high == other.m_high; }

private:
    std::uint8_t m_low = 0;
    std::uint8_t m_high = 0;
};

// A 32-bit number kept as it travels: least significant byte first.
class CLsbMsbFourBytes {
public:
    CLsbMsbFourBytes() = default;
    explicit CLsbMsbFourBytes(std::uint32_t value) { SetValue(value); }
    CLsbMsbFourBytes(const CLsbMsbFourBytes&) = default;
    CLsbMsbFourBytes& operator=(const CLsbMsbFourBytes&) = default;
    virtual ~CLsbMsbFourBytes() = default;

    void SetValue(std::uint32_t value);
    std::uint32_t GetValue() const;

    const std::array<std::uint8_t, 4>& Bytes() const { return m_bytes; }
    void SetBytes(const std::array<std::uint8_t, 4>& bytes) { m_bytes = bytes; }

    bool operator==(const CLsbMsbFourBytes& other) const { return m_bytes == other.m_bytes; }

private:
    std::array<std::uint8_t, 4> m_bytes{};
};
