/*
 * Turns a driver's constant DriverIdentity into the PlcDriverDetails record the editor asks for.
 * Each text goes through CopyText, so it is cut to its fixed buffer and always NUL-terminated.
 */
#include "common/driveridentity.h"

#include <QByteArray>

#include "common/drivertext.h"

namespace vxdriver {

int FillDetails(PlcDriverDetails* details, const DriverIdentity& identity)
{
    if (details == nullptr)
        return 0;
    *details = PlcDriverDetails{};
    CopyText(details->name, VX_PLC_NAME_MAX, QByteArray(identity.name));
    CopyText(details->description, VX_PLC_TEXT_MAX, QByteArray(identity.description));
    details->family = identity.family;
    details->model = identity.model;
    details->protocol = identity.protocol;
    CopyText(details->fileName, VX_PLC_NAME_MAX, QByteArray(identity.stem));
    CopyText(details->manufacturer, VX_PLC_NAME_MAX, QByteArray(identity.manufacturer));
    CopyText(details->title, VX_PLC_TEXT_MAX, QByteArray(identity.title));
    CopyText(details->helpText, VX_PLC_HELP_MAX, QByteArray(identity.helpText));
    details->attributes[VX_PLC_ATTR_MAP_BYTES] = identity.mapBytes;
    details->attributes[VX_PLC_ATTR_DISCRETE_SIZE] = identity.discreteSize;
    // The revision letter, 'A' by default, is stored as its byte value.
    details->revision = std::uint8_t(identity.revision);
    details->subRevision = identity.subRevision;
    return 1;
}

}  // namespace vxdriver
