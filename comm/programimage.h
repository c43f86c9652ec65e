#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <array>
#include <map>

#include "project/marqueegroups.h"

class CCorvelMarqueeApp;

// The program a write puts into the marquee, taken from the open project:
// what a read-back has to give again for the delivery to count as proven.
// Expression texts, tag categories and editor options never reach the sign
// and are left out.
struct ProgramImage {
    QByteArray attributes;
    // The bodies of the PLC attribute files; empty for a PLC the project lacks.
    std::array<QByteArray, 2> plcAttributes;
    // Per tag index: its entry as the marquee keeps it (types, width, map data
    // or compiled expression, name, initial value).
    std::map<quint32, QByteArray> tags;
    std::map<quint32, QString> tagNames;
    // Marquee records by message number.
    std::map<quint16, QByteArray> messages;
    std::map<quint16, QByteArray> powerUpMessages;
    CMarqueeGroups groups;

    static ProgramImage Of(CCorvelMarqueeApp& app);
    // Empty when read holds what written holds; else the first difference, in words.
    static QString FirstDifference(const ProgramImage& written, const ProgramImage& read);
};
