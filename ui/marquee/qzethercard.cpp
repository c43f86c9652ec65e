/*
 * Finds the PLC whose loaded driver is a configuration library and runs the communication set-up
 * for it.
 */
#include "ui/marquee/qzethercard.h"

#include "app/corvelmarqueeapp.h"
#include "tags/plccomsetup.h"
#include "tags/plcdrivermanager.h"

int QZEtherCardPlc(const CPlcDriverManager& drivers)
{
    // PLC 1 is checked before PLC 2, so when both match, 1 is used.
    for (const int plc : {1, 2}) {
        if (drivers.IsDriverLoaded(plc) && drivers.Kind(plc) == PlcDriverKind::ConfigurationLibrary)
            return plc;
    }
    return 0;
}

void ConfigureQZEtherCard(CCorvelMarqueeApp& app)
{
    if (const int plc = QZEtherCardPlc(app.PlcDrivers()))
        CPlcComSetup(app.PlcDrivers(), app.Tags()).Run(plc);
}
