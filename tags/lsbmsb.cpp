/*
 * Holds 16- and 32-bit numbers as their bytes, least significant first, and converts between those
 * bytes and the numeric value.
 */
#include "tags/lsbmsb.h"

void CLsbMsb::SetValue(std::uint16_t value)
{
    m_low = static_cast<std::uint8_t>(value & 0xFF);
    m_high = static_cast<std::uint8_t>(value >> 8);
}

std::uint16_t CLsbMsb::GetValue() const
{
    // Example: low 0x34 and high 0x12 give 0x1234, while GetSwapped reads the same bytes as
    // 0x3412.
    return static_cast<std::uint16_t>(m_low + 256 * m_high);
}

std::uint16_t CLsbMsb::GetSwapped() const
{
    return static_cast<std::uint16_t>(256 * m_low + m_high);
}

bool CLsbMsb::Write(QIODevice& file) const
{
    const char bytes[2] = {static_cast<char>(m_low), static_cast<char>(m_high)};
    return file.write(bytes, 2) == 2;
}

void CLsbMsbFourBytes::SetValue(std::uint32_t value)
{
    for (std::size_t i = 0; i < m_bytes.size(); ++i)
        m_bytes[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::uint32_t CLsbMsbFourBytes::GetValue() const
{
    std::uint32_t value = 0;
    // Counts down from the last byte, so the first byte ends up lowest.
    for (std::size_t i = m_bytes.size(); i-- > 0;)
        value = (value << 8) | m_bytes[i];
    return value;
}
