#pragma once

#include <QString>
#include <optional>

#include "tags/plcdrivermanager.h"
#include "tags/taglist.h"

// What the importers ask of the project's PLC drivers, without messages.
class CTagAddressValidator {
public:
    virtual ~CTagAddressValidator() = default;
    // Whether plc (1 or 2) has a driver that can check addresses.
    virtual bool HasPlc(int plc) const = 0;
    virtual std::optional<ValidatedAddress> Validate(int plc, const QString& address) = 0;
    // Whether the PLC holds a value of dataType at the address of mapData.
    virtual bool IsDataTypeAllowed(int plc, TAG_DATA_TYPE dataType, const QByteArray& mapData, int valueWidth) = 0;
};

// The project's drivers as the importers' validator.
class CDriverAddressValidator final : public CTagAddressValidator {
public:
    explicit CDriverAddressValidator(CPlcDriverManager& drivers) : m_drivers(drivers) {}

    bool HasPlc(int plc) const override { return m_drivers.IsDriverLoaded(plc); }
    std::optional<ValidatedAddress> Validate(int plc, const QString& address) override
    {
        return m_drivers.IsDriverLoaded(plc) ? m_drivers.Validate(plc, address, false) : std::nullopt;
    }
    bool IsDataTypeAllowed(int plc, TAG_DATA_TYPE dataType, const QByteArray& mapData, int valueWidth) override
    {
        return m_drivers.IsDataTypeAllowed(plc, dataType, mapData, valueWidth);
    }

private:
    CPlcDriverManager& m_drivers;
};

// The IO type a tag gets from the access its address allows.
inline std::uint8_t IoTypeOfAccess(PlcAddressAccess access)
{
    switch (access) {
    case PlcAddressAccess::ReadOnly:
        return IO_READ_ONLY;
    case PlcAddressAccess::WriteOnly:
        return IO_WRITE_ONLY;
    case PlcAddressAccess::ReadWrite:
        break;
    }
    return IO_READ_WRITE;
}
