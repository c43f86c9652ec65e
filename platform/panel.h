#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <span>

// The marquee families the editor knows.
enum class MarqueeFamily { Corvel, Zentra, Quorra, Ondrel };

// One marquee model the editor can build projects for.
struct MarqueeModel {
    std::uint8_t deviceType;
    MarqueeFamily family;
    const char* modelName;
    bool supportsEthernetPlc;    // can talk to a PLC over Ethernet
    bool supportsOptionCardPlc;  // takes the QZEther option card
};

// How a PLC driver reaches its PLC.
enum class PlcLink { Serial, Ethernet, OptionCard };

// A PLC driver identity known to the device family, keyed by its two identifier bytes.
struct PlcIdentity {
    std::uint8_t manufacturer;
    std::uint8_t model;
    const char* name;
    PlcLink link;
    // Drivers that share an address language can convert each other's tags.
    int addressLanguage;
};

// An option board a marquee may report.
struct OptionBoard {
    std::uint8_t id;
    const char* name;
};

// Answers questions about marquee models, PLC drivers and option boards.
class CPanel final {
public:
    explicit CPanel(int instanceKind);

    bool IsCorvelMarquee(std::uint8_t type) const;
    bool IsZentraMarquee(std::uint8_t type) const;
    bool IsQuorraMarquee(std::uint8_t type) const;
    bool IsOndrelMarquee(std::uint8_t type) const;

    // false: the device type cannot run the PLC driver (flag 1: as the second PLC).
    bool CheckforDllSupport(std::uint8_t manufacturer, std::uint8_t model, std::uint8_t type, int flag) const;
    // Sign of revision (a, a2) against (b, b2); letters compare without regard to case.
    int CompareRevisions(char a, std::uint8_t a2, char b, std::uint8_t b2) const;
    bool IsEthernetDriverPLC(std::uint8_t manufacturer, std::uint8_t model) const;
    bool IsOptionCardDriverPLC(std::uint8_t manufacturer, std::uint8_t model) const;
    bool IsValidOptionBoardID(std::uint8_t id) const;
    bool GetOptionBoardName(std::uint8_t id, char revision, QString& name) const;

    // The model of a device type, or nullptr when it is not one of ours.
    const MarqueeModel* FindModel(std::uint8_t type) const;
    // The model name of a device type; empty when it is not one of ours.
    QString ModelName(std::uint8_t type) const;
    static std::span<const MarqueeModel> Models();

    const PlcIdentity* FindPlc(std::uint8_t manufacturer, std::uint8_t model) const;
    static std::span<const PlcIdentity> KnownPlcs();

    int InstanceKind() const { return m_instanceKind; }

private:
    bool IsFamily(std::uint8_t type, MarqueeFamily family) const;

    int m_instanceKind;
};

// The geometry and look of a marquee panel.
struct PANELDETAILSMARQUEE {
    QString model;
    QString description;
    std::uint16_t numberOfLines = 0;    // in lines of the smallest character
    std::uint16_t numberOfColumns = 0;  // in columns of the smallest character
    std::uint16_t ledRowsPerLine = 8;
    std::uint16_t ledColumnsPerCharacter = 6;
    std::uint8_t colourCount = 0;
};

class CPanelMarquee final {
public:
    // Fills details for a known panel; false when the model and description are not one.
    static bool GetPanelDetails(const QString& model, const QString& description, PANELDETAILSMARQUEE& details);
};
