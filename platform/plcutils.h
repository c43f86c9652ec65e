#pragma once

#include <QString>
#include <cstdint>
#include <functional>

// Help, PLC conversion rules and temporary files; made fresh for each call.
class CPlcUtils final {
public:
    // Temporary files go into temporaryFolder (the system's when empty).
    explicit CPlcUtils(QString temporaryFolder = {});

    // Shows help topic through showTopic; 0 stands for the contents (10001).
    void DisplayContextSensitiveHelp(int topic, const std::function<void(int topic)>& showTopic) const;
    // Tags may be converted on a PLC change when both drivers speak the same address language.
    bool IsPLCConvertible(std::uint8_t fromManufacturer, std::uint8_t fromModel, std::uint8_t toManufacturer,
                          std::uint8_t toModel) const;
    // A fresh, empty temporary file whose name starts with prefix; empty on failure.
    QString GetTemporaryFileName(const QString& prefix) const;

private:
    QString m_temporaryFolder;
};

inline constexpr int kHelpContentsTopic = 10001;
