/*
 * Stands in for the PLC driver host in tests. Per-PLC identifiers, map sizes, discrete sizes and
 * rebuilt addresses are set through SetPlc and SetAddress. Each Reset, Form, Create and Match call
 * appends one text record to m_calls, which a test compares with Calls(). Every per-PLC value
 * lives in a two-slot array chosen by Slot, so PLC 2 has its own answers and any other number
 * shares those of PLC 1. FormConfigAttributes succeeds until the call number set with FailFormAt,
 * so a test can stop a rebuild part way.
 */
#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

#include "tags/plcdriverhost.h"
#include "tags/taglist.h"

// A driver host whose answers are set by the test and which writes down
// every call that rebuilds a driver's configuration.
class CFakePlcDriverHost final : public CPlcDriverHost {
public:
    PlcIdentifier Identifier(int plc) const override { return m_identifiers[Slot(plc)]; }
    bool HasSecondPlc() const override { return m_secondPlc; }
    int MapBytesPerTag(int plc) const override { return m_mapBytes[Slot(plc)]; }
    std::uint8_t DiscreteSize(int plc) const override { return m_discreteSizes[Slot(plc)]; }

    void ResetConfigAttributes(int plc) override;
    bool FormConfigAttributes(int plc, const QString& address, TAG_DATA_TYPE dataType, const QByteArray& mapData,
                              int valueWidth) override;
    bool CreateAtrFileWithDefaultAttributes(int plc) override;

    // The text set with SetAddress for this PLC and map data.
    std::optional<QString> ReBuildAddress(int plc, const QByteArray& mapData) override;
    // Map data compared byte by byte.
    std::optional<int> CompareMapStrings(int plc, const CTagList& a, const CTagList& b) override;
    bool MatchesInstalledDrivers(PlcIdentifier plc1, PlcIdentifier plc2) override;

    void SetPlc(int plc, PlcIdentifier identifier, int mapBytes, std::uint8_t discreteSize);
    void SetSecondPlc(bool present) { m_secondPlc = present; }
    void SetAddress(int plc, const QByteArray& mapData, const QString& address);
    // FormConfigAttributes fails from the call with this number (1 the first) on.
    void FailFormAt(int call) { m_failFormAt = call; }
    void SetMatchesInstalledDrivers(bool matches) { m_matches = matches; }

    // "Reset 1", "Form 1 <address> <type> <map hex> <width>", "Create 1",
    // "Match <hex of the four identifier bytes>", in order.
    const QStringList& Calls() const { return m_calls; }

private:
    // PLC 2 maps to slot 1 and every other number, including 0 or 3, maps to slot 0, so no PLC
    // number reads outside the two-element arrays.
    static std::size_t Slot(int plc) { return plc == 2 ? 1 : 0; }

    std::array<PlcIdentifier, 2> m_identifiers{};
    std::array<int, 2> m_mapBytes{};
    // Discrete sizes start at 1 for both PLCs, while identifiers and map bytes start zeroed until
    // SetPlc sets them.
    std::array<std::uint8_t, 2> m_discreteSizes{1, 1};
    bool m_secondPlc = false;
    bool m_matches = true;
    // 0 means FormConfigAttributes never fails; m_formCalls counts every call so it can be
    // compared against this number.
    int m_failFormAt = 0;
    int m_formCalls = 0;
    std::array<QHash<QByteArray, QString>, 2> m_addresses;
    QStringList m_calls;
};

inline void CFakePlcDriverHost::ResetConfigAttributes(int plc)
{
    m_calls.append(QStringLiteral("Reset %1").arg(plc));
}

inline bool CFakePlcDriverHost::FormConfigAttributes(int plc, const QString& address, TAG_DATA_TYPE dataType,
                                              const QByteArray& mapData, int valueWidth)
{
    // The data type is logged as its integer value and the map data as lowercase hex, so records
    // compare as plain text.
    m_calls.append(QStringLiteral("Form %1 %2 %3 %4 %5")
                       .arg(plc)
                       .arg(address)
                       .arg(int(dataType))
                       .arg(QString::fromLatin1(mapData.toHex()))
                       .arg(valueWidth));
    // The count rises before the test. With FailFormAt(3), calls 1 and 2 return true and call 3
    // and every later call return false. The call is recorded either way.
    ++m_formCalls;
    return m_failFormAt == 0 || m_formCalls < m_failFormAt;
}

inline bool CFakePlcDriverHost::CreateAtrFileWithDefaultAttributes(int plc)
{
    m_calls.append(QStringLiteral("Create %1").arg(plc));
    return true;
}

inline std::optional<QString> CFakePlcDriverHost::ReBuildAddress(int plc, const QByteArray& mapData)
{
    // A map data never given to SetAddress yields std::nullopt, which lets a test model an address
    // the driver cannot rebuild.
    const auto found = m_addresses[Slot(plc)].constFind(mapData);
    if (found == m_addresses[Slot(plc)].cend())
        return std::nullopt;
    return *found;
}

inline std::optional<int> CFakePlcDriverHost::CompareMapStrings(int, const CTagList& a, const CTagList& b)
{
    // The PLC number is ignored. QByteArray ordering yields -1, 0 or 1, and this never returns
    // nullopt.
    return a.mapData < b.mapData ? -1 : b.mapData < a.mapData ? 1 : 0;
}

inline bool CFakePlcDriverHost::MatchesInstalledDrivers(PlcIdentifier plc1, PlcIdentifier plc2)
{
    // Only the first two bytes of each identifier go into the record: identifiers starting 0x12
    // 0x34 and 0x56 0x78 log "Match 12345678". The answer is whatever SetMatchesInstalledDrivers
    // set, true by default.
    const char raw[] = {char(plc1[0]), char(plc1[1]), char(plc2[0]), char(plc2[1])};
    const QByteArray bytes(raw, sizeof raw);
    m_calls.append(QStringLiteral("Match %1").arg(QString::fromLatin1(bytes.toHex())));
    return m_matches;
}

inline void CFakePlcDriverHost::SetPlc(int plc, PlcIdentifier identifier, int mapBytes, std::uint8_t discreteSize)
{
    m_identifiers[Slot(plc)] = identifier;
    m_mapBytes[Slot(plc)] = mapBytes;
    m_discreteSizes[Slot(plc)] = discreteSize;
}

inline void CFakePlcDriverHost::SetAddress(int plc, const QByteArray& mapData, const QString& address)
{
    // A second address for the same PLC and map data replaces the first.
    m_addresses[Slot(plc)].insert(mapData, address);
}
