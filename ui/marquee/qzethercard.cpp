#include "ui/marquee/qzethercard.h"

#include "tags/plcdrivermanager.h"

int QZEtherCardPlc(const CPlcDriverManager& drivers)
{
    for (const int plc : {1, 2}) {
        if (drivers.IsDriverLoaded(plc) && drivers.Kind(plc) == PlcDriverKind::ConfigurationLibrary)
            return plc;
    }
    return 0;
}
