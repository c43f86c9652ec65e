// A validator for the import fuzzers: takes addresses that start with a
// digit, so both the PLC and the refused paths are walked.
#pragma once

#include "tags/tagaddressvalidator.h"

class CFuzzAddressValidator final : public CTagAddressValidator {
public:
    bool HasPlc(int plc) const override { return plc == 1; }
    std::optional<ValidatedAddress> Validate(int plc, const QString& address) override
    {
        if (plc != 1 || address.isEmpty() || !address.front().isDigit())
            return std::nullopt;
        ValidatedAddress validated;
        validated.address = address;
        validated.mapData = address.toUtf8().left(4);
        validated.access = address.size() % 3 == 0 ? PlcAddressAccess::ReadOnly : PlcAddressAccess::ReadWrite;
        return validated;
    }
    bool IsDataTypeAllowed(int, TAG_DATA_TYPE dataType, const QByteArray& mapData, int) override
    {
        return !mapData.contains('.') || dataType == DISCRETE;
    }
};
