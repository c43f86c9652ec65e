#pragma once

#include <QString>
#include <cstdint>

class QObject;

// Help, PLC conversion rules and temporary files; made fresh for each call.
class CPlcUtils final {
public:
    // Shows help topic (0 or 10001: the contents) over window.
    void DisplayContextSensitiveHelp(QObject* window, int topic) const;
    // Tags may be converted on a PLC change when both drivers speak the same address language.
    bool IsPLCConvertible(std::uint8_t fromManufacturer, std::uint8_t fromModel, std::uint8_t toManufacturer,
                          std::uint8_t toModel) const;
    // A fresh, empty temporary file whose name starts with prefix; empty on failure.
    QString GetTemporaryFileName(const QString& prefix) const;
};

inline constexpr int kHelpContentsTopic = 10001;
