#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

#include "tags/tagdatatype.h"

class CTagList;

// A PLC driver's two identifier bytes (family, model); {0, 0} when there is none.
using PlcIdentifier = std::array<std::uint8_t, 2>;

// What the tag database asks of the project's PLC drivers. The driver host
// implements it; tests use a double. plc is 1 or 2.
class CPlcDriverHost {
public:
    virtual ~CPlcDriverHost() = default;

    virtual PlcIdentifier Identifier(int plc) const = 0;
    virtual bool HasSecondPlc() const = 0;
    // Map data bytes every tag of the PLC carries.
    virtual int MapBytesPerTag(int plc) const = 0;
    // The size byte a DISCRETE tag of the PLC is written with.
    virtual std::uint8_t DiscreteSize(int plc) const = 0;

    // Rebuilding the driver's configuration before the tag file is written.
    virtual void ResetConfigAttributes(int plc) = 0;
    virtual bool FormConfigAttributes(int plc, const QString& address, TAG_DATA_TYPE dataType,
                                      const QByteArray& mapData, int valueWidth) = 0;
    virtual bool CreateAtrFileWithDefaultAttributes(int plc) = 0;
    // Whether the PLC holds a value of dataType (valueWidth bytes, or
    // characters of an ASCII_STRING) at the address of mapData. A driver that
    // cannot tell accepts every type.
    virtual bool IsDataTypeAllowed(int /*plc*/, TAG_DATA_TYPE /*dataType*/, const QByteArray& /*mapData*/,
                                   int /*valueWidth*/)
    {
        return true;
    }

    // The address text for map data; none when the driver cannot rebuild it.
    virtual std::optional<QString> ReBuildAddress(int plc, const QByteArray& mapData) = 0;
    // Order of two tags of the same PLC as its driver sees their addresses;
    // none when the driver offers no comparison.
    virtual std::optional<int> CompareMapStrings(int plc, const CTagList& a, const CTagList& b) = 0;
    // Whether the drivers installed here serve the PLCs a marquee reports.
    virtual bool MatchesInstalledDrivers(PlcIdentifier plc1, PlcIdentifier plc2) = 0;
};
