// A validator the import tests control: it takes every address its rule
// accepts, as the driver would, and remembers what it was asked.
#pragma once

#include <QStringList>
#include <functional>

#include "tags/tagaddressvalidator.h"

class CFakeAddressValidator final : public CTagAddressValidator {
public:
    using Rule = std::function<bool(int plc, const QString& address)>;

    explicit CFakeAddressValidator(Rule rule = [](int, const QString&) { return true; }) : m_rule(std::move(rule)) {}

    bool HasPlc(int plc) const override { return plc <= m_plcs; }
    std::optional<ValidatedAddress> Validate(int plc, const QString& address) override
    {
        m_asked.append(address);
        if (!HasPlc(plc) || !m_rule(plc, address))
            return std::nullopt;
        ValidatedAddress validated;
        validated.address = address;
        validated.mapData = address.toUtf8().left(8);
        validated.access = address.startsWith(u'3') ? PlcAddressAccess::ReadOnly : PlcAddressAccess::ReadWrite;
        return validated;
    }
    bool IsDataTypeAllowed(int, TAG_DATA_TYPE dataType, const QByteArray& mapData, int) override
    {
        // A bit address, "...:b", holds only DISCRETE values.
        return !mapData.contains(':') || dataType == DISCRETE;
    }

    void SetPlcCount(int plcs) { m_plcs = plcs; }
    const QStringList& Asked() const { return m_asked; }

private:
    Rule m_rule;
    int m_plcs = 1;
    QStringList m_asked;
};
