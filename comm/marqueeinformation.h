#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

#include "comm/marqueeinfo.h"

class CCorvelMarqueeApp;

// The Ethernet details inside the marquee's identification string.
struct EthernetIdentity {
    QString macAddress;  // six "%02X" joined by "-"
    QString mode;        // "DHCP" or "Static"; empty when the reply does not say
    QString ipAddress;   // four "%u" joined by "."
    QString subnetMask;
    QString gateway;

    // Command 103: 0..5 MAC, 6 DHCP flag (1), 7..10 address, 11..14 mask, 15..18 gateway.
    static EthernetIdentity FromIdentification(const QByteArray& reply);
    // Command 119 (Ondrel): 0..5 MAC, 6..9 address, 10..13 mask, 14..17 gateway; no mode.
    static EthernetIdentity FromSecondIdentification(const QByteArray& reply);
};

// What the "Marquee Information" dialog shows, as label and value pairs in
// groups, from the information record and the identification string.
struct MarqueeInformation {
    struct Field {
        QString label;
        QString value;
    };
    struct Group {
        QString title;
        std::vector<Field> fields;
    };
    std::vector<Group> groups;

    static MarqueeInformation Describe(CCorvelMarqueeApp& app, const MarqueeInfo& info, const EthernetIdentity& ethernet);
    // The value of a field, for tests and the command line; empty when absent.
    QString Value(const QString& group, const QString& label) const;
};
