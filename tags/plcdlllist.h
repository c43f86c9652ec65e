#pragma once

#include <QString>
#include <array>
#include <cstdint>

#include "tags/plcdriverhost.h"

struct PlcDriverDetails;

// How the editor calls a driver, decided by its identifiers.
enum class PlcDriverKind {
    Plain,                // calls take neither a context nor a path
    ConfigurationLibrary, // calls take the QZEther context handle
    ConfigurationString,  // calls take the attribute file path
    Ethernet,             // validation takes the attribute file path
};

PlcDriverKind PlcDriverKindOf(std::uint8_t family, std::uint8_t model);
QString PlcDriverKindName(PlcDriverKind kind);

// One driver found in "PLC_DLLs", as its details describe it.
struct PLC_DLL_LIST {
    QString name;
    QString description;
    std::uint8_t family = 0;
    std::uint8_t model = 0;
    std::uint8_t protocol = 0;
    QString fileName;       // stem of the marquee-side driver file
    QString manufacturer;
    QString title;
    QString helpText;
    std::array<std::int32_t, 7> attributes{};
    char revision = 'A';
    std::uint8_t subRevision = 0;
    std::uint8_t reserved = 0;
    // Where the library was found; not part of the driver's details.
    QString libraryPath;

    PlcIdentifier Identifier() const { return {family, model}; }
    PlcDriverKind Kind() const { return PlcDriverKindOf(family, model); }
    int MapBytesPerTag() const;
    std::uint8_t DiscreteSize() const;
    // A Think-n-Do PLC: the project may name the map file its tags come from.
    bool TakesThinkNDoMap() const;

    // The record for a driver's details; strings are read no further than their fields.
    static PLC_DLL_LIST FromDetails(const PlcDriverDetails& details, const QString& libraryPath);

    bool operator<(const PLC_DLL_LIST& other) const;
    bool operator==(const PLC_DLL_LIST& other) const = default;
};

// The group a manufacturer's spelling belongs to in the selection list.
QString ManufacturerGroup(const QString& manufacturer);
