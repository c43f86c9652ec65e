/*
 * Groups the catalog's drivers by manufacturer for the selection lists, and moves an open project
 * from its current PLCs to a PlcChoice. CPlcDriverChoices keeps its own map, filled once at
 * construction. ApplyPlcChoice compares the choice with CurrentPlcChoice and changes PLC 1, then
 * PLC 2, through the application.
 */
#include "ui/project/plcchoice.h"

#include "app/corvelmarqueeapp.h"
#include "tags/plcdrivercatalog.h"
#include "tags/plctagconverter.h"

CPlcDriverChoices::CPlcDriverChoices(CPlcDriverCatalog& catalog) : m_groups(catalog.GroupedByManufacturer()) {}

QStringList CPlcDriverChoices::Manufacturers() const
{
    QStringList names;
    // std::map orders its keys, so manufacturers come out sorted by QString comparison.
    for (const auto& [manufacturer, models] : m_groups)
        names.append(manufacturer);
    return names;
}

const std::vector<PLC_DLL_LIST>& CPlcDriverChoices::Models(const QString& manufacturer) const
{
    // An unknown manufacturer gets a static empty list, so the returned reference stays valid.
    static const std::vector<PLC_DLL_LIST> kNone;
    const auto found = m_groups.find(manufacturer);
    return found == m_groups.end() ? kNone : found->second;
}

QString CPlcDriverChoices::ManufacturerOf(PlcIdentifier identifier) const
{
    for (const auto& [manufacturer, models] : m_groups)
        for (const PLC_DLL_LIST& model : models)
            if (model.Identifier() == identifier)
                return manufacturer;
    return {};
}

const PLC_DLL_LIST* CPlcDriverChoices::Find(PlcIdentifier identifier) const
{
    for (const auto& [manufacturer, models] : m_groups)
        for (const PLC_DLL_LIST& model : models)
            if (model.Identifier() == identifier)
                return &model;
    return nullptr;
}

PlcChoice CurrentPlcChoice(CCorvelMarqueeApp& app)
{
    PlcChoice choice;
    choice.plc1 = app.PlcDrivers().Identifier(1);
    choice.plc2 = app.PlcDrivers().Identifier(2);
    // A zero PLC 2 identifier means no second PLC.
    choice.secondPlc = choice.plc2 != PlcIdentifier{0, 0};
    return choice;
}

bool ApplyPlcChoice(CCorvelMarqueeApp& app, const PlcChoice& choice, CTextProgressCtrl* progress)
{
    if (!app.IsProjectOpen())
        return false;
    const PlcChoice current = CurrentPlcChoice(app);
    CPlcDriverCatalog& catalog = app.PlcCatalog();
    bool changed = false;
    // A zero PLC 1 in the choice leaves PLC 1 as it is.
    if (choice.plc1 != current.plc1 && choice.plc1 != PlcIdentifier{0, 0}) {
        const PLC_DLL_LIST* driver = catalog.Find(choice.plc1);
        if (driver == nullptr || !app.ChangeProjectPlc(1, *driver, progress))
            return false;
        changed = true;
    }
    const PlcIdentifier second = choice.SecondOrNone();
    // Comparing through SecondOrNone makes an unticked box with a leftover identifier count as no
    // second PLC; when PLC 2 needs no change, the result is whether PLC 1 changed.
    if (second == current.SecondOrNone())
        return changed;
    // Dropping PLC 2 goes through the tag converter, with the drivers pointed at the current
    // project path; a refusal returns whether PLC 1 had changed.
    if (second == PlcIdentifier{0, 0}) {
        app.PlcDrivers().SetProjectPath(app.CurrentProjectPath());
        if (!CPlcTagConverter(app.PlcDrivers(), app.Tags()).DeselectSecondPlc())
            return changed;
        app.TagsModified = true;
        return true;
    }
    const PLC_DLL_LIST* driver = catalog.Find(second);
    if (driver == nullptr || !app.ChangeProjectPlc(2, *driver, progress))
        return changed;
    return true;
}
