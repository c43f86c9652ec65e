#pragma once

#include <QByteArray>

#include "tags/plcdriverhost.h"

// Stands in for the PLC drivers where none are loaded (a tag file that is only
// looked at, a benchmark): the PLCs are given, addresses stay as map data and
// configuration calls succeed without doing anything.
class CFixedPlcDriverHost final : public CPlcDriverHost {
public:
    CFixedPlcDriverHost(PlcIdentifier plc1, int mapBytes1, PlcIdentifier plc2 = {}, int mapBytes2 = 0);
    // The PLCs a tag file's header names.
    static CFixedPlcDriverHost FromTagFileHeader(const QByteArray& tagFile);

    PlcIdentifier Identifier(int plc) const override { return plc == 2 ? m_plc2 : m_plc1; }
    bool HasSecondPlc() const override { return m_plc2 != PlcIdentifier{0, 0} || m_mapBytes2 != 0; }
    int MapBytesPerTag(int plc) const override { return plc == 2 ? m_mapBytes2 : m_mapBytes1; }
    std::uint8_t DiscreteSize(int) const override { return 1; }
    void ResetConfigAttributes(int) override {}
    bool FormConfigAttributes(int, const QString&, TAG_DATA_TYPE, const QByteArray&, int) override { return true; }
    bool CreateAtrFileWithDefaultAttributes(int) override { return true; }
    std::optional<QString> ReBuildAddress(int, const QByteArray&) override { return std::nullopt; }
    std::optional<int> CompareMapStrings(int, const CTagList&, const CTagList&) override { return std::nullopt; }
    bool MatchesInstalledDrivers(PlcIdentifier, PlcIdentifier) override { return true; }

private:
    PlcIdentifier m_plc1;
    PlcIdentifier m_plc2;
    int m_mapBytes1;
    int m_mapBytes2;
};
