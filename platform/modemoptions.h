#pragma once

#include <QString>

// The modem settings the communication library dials with.
struct ModemOptions {
    QString countryName;
    QString areaCode;
    QString phoneNumber;
    QString displayableNumber;
    QString dialableNumber;
    int deviceId = -1;
    bool useCountryAndAreaCode = true;
    QString initializationCommand = QStringLiteral("ZOOM");

    bool operator==(const ModemOptions&) const = default;
};
