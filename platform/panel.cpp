/*
 * Answers questions about models, PLCs and option boards from three fixed tables: marquee models
 * by device type, PLC drivers by manufacturer and model byte, and option boards by id. Each lookup
 * is a linear search that returns the first match or nullptr, and the family tests and
 * compatibility checks are built on FindModel and FindPlc. CheckforDllSupport combines a model's
 * capability flags with how a driver reaches its PLC. CPanelMarquee separately matches a panel's
 * model and description against a small list and fills in its geometry.
 */
#include "platform/panel.h"

#include <QChar>
#include <algorithm>

namespace {

constexpr MarqueeModel kModels[] = {
    {14, MarqueeFamily::Corvel, "CorvelMarquee", false, false},
    {15, MarqueeFamily::Zentra, "Zentra Marquee", false, false},
    {208, MarqueeFamily::Quorra, "Quorra Smart Marquee", true, true},
    {209, MarqueeFamily::Ondrel, "Vellix Ondrel Marquee", true, true},
    {210, MarqueeFamily::Quorra, "Quorra Smart Marquee V2", true, true},
};

// Address languages of the drivers below.
enum AddressLanguage { kDf1 = 1, kLogix = 2, kModbus = 3, kQZEther = 4 };

// Identifiers of the PLC drivers this editor ships; the driver plug-ins report the same bytes.
constexpr PlcIdentity kPlcs[] = {
    {0x01, 0x01, "Allen-Bradley DF1 (SLC 500 / MicroLogix)", PlcLink::Serial, kDf1},
    {0x01, 0x20, "Allen-Bradley ControlLogix EtherNet/IP", PlcLink::Ethernet, kLogix},
    {0x10, 0x01, "Modbus RTU", PlcLink::Serial, kModbus},
    {0x10, 0x02, "Modbus TCP", PlcLink::Ethernet, kModbus},
    {0x21, 0x01, "QZEther Modbus TCP", PlcLink::OptionCard, kModbus},
    {0x21, 0x02, "QZEther EtherNet/IP", PlcLink::OptionCard, kQZEther},
    {0x22, 0x02, "QZEther Peer Link", PlcLink::OptionCard, kQZEther},
};

constexpr OptionBoard kOptionBoards[] = {
    {0x01, "QZEther Ethernet Card"},
    {0x02, "DeviceNet Option Card"},
    {0x03, "Profibus DP Option Card"},
};

int Sign(int value)
{
    // Gives -1, 0 or 1 by the sign of value; e.g. Sign(-7) is -1.
    return (value > 0) - (value < 0);
}

// The option-card families: whatever model, they need the card.
bool IsOptionCardFamily(std::uint8_t manufacturer)
{
    // These manufacturer bytes count as option-card drivers even for models not listed in kPlcs.
    return manufacturer == 0x21 || manufacturer == 0x22;
}

}  // namespace

CPanel::CPanel(int instanceKind) : m_instanceKind(instanceKind) {}

std::span<const MarqueeModel> CPanel::Models()
{
    return kModels;
}

std::span<const PlcIdentity> CPanel::KnownPlcs()
{
    return kPlcs;
}

const MarqueeModel* CPanel::FindModel(std::uint8_t type) const
{
    // Searches by deviceType; a type not in kModels gives nullptr.
    const auto* found = std::ranges::find(kModels, type, &MarqueeModel::deviceType);
    return found == std::end(kModels) ? nullptr : found;
}

QString CPanel::ModelName(std::uint8_t type) const
{
    const MarqueeModel* model = FindModel(type);
    return model ? QString::fromLatin1(model->modelName) : QString();
}

bool CPanel::IsFamily(std::uint8_t type, MarqueeFamily family) const
{
    const MarqueeModel* model = FindModel(type);
    // Unknown device types belong to no family.
    return model != nullptr && model->family == family;
}

bool CPanel::IsCorvelMarquee(std::uint8_t type) const
{
    return IsFamily(type, MarqueeFamily::Corvel);
}

bool CPanel::IsZentraMarquee(std::uint8_t type) const
{
    return IsFamily(type, MarqueeFamily::Zentra);
}

bool CPanel::IsQuorraMarquee(std::uint8_t type) const
{
    return IsFamily(type, MarqueeFamily::Quorra);
}

bool CPanel::IsOndrelMarquee(std::uint8_t type) const
{
    return IsFamily(type, MarqueeFamily::Ondrel);
}

const PlcIdentity* CPanel::FindPlc(std::uint8_t manufacturer, std::uint8_t model) const
{
    const auto* found = std::ranges::find_if(
        kPlcs, [&](const PlcIdentity& plc) { return plc.manufacturer == manufacturer && plc.model == model; });
    return found == std::end(kPlcs) ? nullptr : found;
}

bool CPanel::CheckforDllSupport(std::uint8_t manufacturer, std::uint8_t model, std::uint8_t type, int flag) const
{
    const MarqueeModel* marquee = FindModel(type);
    // An unknown device type supports no driver, not even a serial one.
    if (marquee == nullptr)
        return false;
    if (manufacturer == 0 && model == 0)
        return true;  // no PLC chosen yet
    // This is checked before the Ethernet test, so an option-card driver never reaches it. For
    // example, QZEther Modbus TCP on type 208 is allowed as the first PLC (flag 0) and refused as
    // the second (flag 1).
    if (IsOptionCardDriverPLC(manufacturer, model))
        return marquee->supportsOptionCardPlc && flag == 0;  // the card serves the first PLC only
    // For example, Modbus TCP (0x10, 0x02) is refused on type 15 and allowed on type 209.
    if (IsEthernetDriverPLC(manufacturer, model))
        return marquee->supportsEthernetPlc;
    // This also covers drivers missing from kPlcs whose manufacturer is not an option-card one.
    return true;  // serial drivers run on every marquee
}

int CPanel::CompareRevisions(char a, std::uint8_t a2, char b, std::uint8_t b2) const
{
    // Both letters are upper-cased first, so 'b' and 'B' count as the same revision.
    const int letters = QChar::toUpper(static_cast<unsigned char>(a)) - QChar::toUpper(static_cast<unsigned char>(b));
    if (letters != 0)
        return Sign(letters);
    // The numbers are compared only when the letters are equal: ('B', 3) against ('b', 2) gives 1,
    // while ('A', 9) against ('B', 0) gives -1 from the letters alone.
    return Sign(int(a2) - int(b2));
}

bool CPanel::IsEthernetDriverPLC(std::uint8_t manufacturer, std::uint8_t model) const
{
    const PlcIdentity* plc = FindPlc(manufacturer, model);
    return plc != nullptr && plc->link == PlcLink::Ethernet;
}

bool CPanel::IsOptionCardDriverPLC(std::uint8_t manufacturer, std::uint8_t model) const
{
    const PlcIdentity* plc = FindPlc(manufacturer, model);
    // Either an option-card manufacturer or a listed option-card link is enough.
    return IsOptionCardFamily(manufacturer) || (plc != nullptr && plc->link == PlcLink::OptionCard);
}

bool CPanel::IsValidOptionBoardID(std::uint8_t id) const
{
    return std::ranges::find(kOptionBoards, id, &OptionBoard::id) != std::end(kOptionBoards);
}

bool CPanel::GetOptionBoardName(std::uint8_t id, char revision, QString& name) const
{
    const auto* board = std::ranges::find(kOptionBoards, id, &OptionBoard::id);
    if (board == std::end(kOptionBoards)) {
        // The name is emptied so a caller never keeps a stale one.
        name.clear();
        return false;
    }
    // The " II" suffix is added only for board 0x01 at revision C or later, ignoring case: 'c'
    // gives "QZEther Ethernet Card II", while 'B' gives the plain name.
    name = QString::fromLatin1(board->name);
    // The second generation of the Ethernet card starts at hardware revision C.
    if (id == 0x01 && QChar::toUpper(static_cast<unsigned char>(revision)) >= 'C')
        name += QStringLiteral(" II");
    return true;
}

bool CPanelMarquee::GetPanelDetails(const QString& model, const QString& description, PANELDETAILSMARQUEE& details)
{
    struct KnownPanel {
        const char* model;
        const char* description;
        std::uint8_t colours;
    };
    static constexpr KnownPanel kPanels[] = {
        {"KLD3500", "Generic KLD (Tricolor) Slave", 3},
        {"KLD3000", "Generic KLD (Red) Slave", 1},
    };
    for (const KnownPanel& panel : kPanels) {
        // Both model and description must match, each without regard to case.
        if (model.compare(QLatin1String(panel.model), Qt::CaseInsensitive) != 0 ||
            description.compare(QLatin1String(panel.description), Qt::CaseInsensitive) != 0)
            continue;
        // Resetting first lets fields not set below take PANELDETAILSMARQUEE's defaults, e.g. 8
        // LED rows per line. The names are stored with the table's own spelling.
        details = PANELDETAILSMARQUEE{};
        details.model = QString::fromLatin1(panel.model);
        details.description = QString::fromLatin1(panel.description);
        details.numberOfLines = 2;
        details.numberOfColumns = 20;
        details.colourCount = panel.colours;
        return true;
    }
    // When nothing matches, details is left as the caller passed it.
    return false;
}
