#pragma once

#include <QString>
#include <QStringList>
#include <map>
#include <vector>

#include "tags/plcdlllist.h"

class CCorvelMarqueeApp;
class CPlcDriverCatalog;
class CTextProgressCtrl;

// The PLCs chosen for a project: PLC 1, and PLC 2 when its box is ticked.
struct PlcChoice {
    PlcIdentifier plc1{0, 0};
    PlcIdentifier plc2{0, 0};
    bool secondPlc = false;
    QString thinkNDoMapFile;

    PlcIdentifier SecondOrNone() const { return secondPlc ? plc2 : PlcIdentifier{0, 0}; }
};

// The installed drivers as the selection lists show them: manufacturers in
// order, each with its models.
class CPlcDriverChoices final {
public:
    explicit CPlcDriverChoices(CPlcDriverCatalog& catalog);

    QStringList Manufacturers() const;
    // The drivers of a manufacturer's group, sorted.
    const std::vector<PLC_DLL_LIST>& Models(const QString& manufacturer) const;
    // The group a driver is listed under; empty when it is not installed.
    QString ManufacturerOf(PlcIdentifier identifier) const;
    const PLC_DLL_LIST* Find(PlcIdentifier identifier) const;

private:
    std::map<QString, std::vector<PLC_DLL_LIST>> m_groups;
};

// The project's PLCs as they are now.
PlcChoice CurrentPlcChoice(CCorvelMarqueeApp& app);

// Changes the open project's PLCs to choice: PLC 1 and PLC 2 through the
// tag conversion (P01/P02/P03, T07), a second PLC dropped after 335. False
// when nothing could be changed or the user declined; what was changed
// before a refusal stays changed.
bool ApplyPlcChoice(CCorvelMarqueeApp& app, const PlcChoice& choice, CTextProgressCtrl* progress = nullptr);
