#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <map>

// What the editor writes into the marquee's user memory: everything that
// command 11 erases, 60 copies to flash and 61 brings back.
struct SimProgram {
    // The user memory a marquee offers; a write beyond it is refused.
    static constexpr qsizetype kCapacity = 2 * 1024 * 1024;

    QByteArray projectAttributes;
    std::map<quint16, QByteArray> messages;  // by identifier, power-up ones from 65001
    std::map<int, QByteArray> plcAttributes;  // by PLC number
    QByteArray tagDatabase;
    QByteArray tagInitialValues;
    std::map<int, QByteArray> networkGroupPackets;  // by packet number, from 1
    QByteArray file;

    // Bytes of user memory the program takes.
    qsizetype Size() const;

    bool operator==(const SimProgram&) const = default;
};
