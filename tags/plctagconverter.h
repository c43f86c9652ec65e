#pragma once

#include "tags/plcdlllist.h"

class CPlcDriverManager;
class CTagDatabase;
class CTagList;
class CTextProgressCtrl;

// Moving a project's tags from one PLC driver to another, or off a PLC.
class CPlcTagConverter final {
public:
    CPlcTagConverter(CPlcDriverManager& drivers, CTagDatabase& tags) : m_drivers(drivers), m_tags(tags) {}

    // Replaces the driver of plc by newDriver after asking P01 or P02 (when
    // the PLC had tags on another driver). Each tag of that PLC whose address
    // the new driver accepts keeps it with new map data; the others become
    // internal tags (T07 for an IO type the new address does not allow).
    // false when the user declined or the driver could not be loaded; the
    // tags are unchanged then.
    bool ChangePlc(int plc, const PLC_DLL_LIST& newDriver, CTextProgressCtrl* progress = nullptr);

    // Turns every PLC 2 tag into an internal tag after asking the question
    // (unless ask is false) and drops the second PLC. false when declined.
    bool DeselectSecondPlc(bool ask = true);

    // Turns the tags of plc into internal tags.
    int MakePlcTagsInternal(int plc);

    static void MakeInternal(CTagList& tag);

private:
    CPlcDriverManager& m_drivers;
    CTagDatabase& m_tags;
};
