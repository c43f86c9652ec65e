#include "comm/attributeswrite.h"

#include "comm/comminterface.h"
#include "project/projectattributes.h"

bool WriteAttributesToMarquee(CCommInterface& comm, const CProjectAttributes& attributes, bool extendedDevice)
{
    // The record carries the fixed values of extended marquees whatever the copy holds.
    return comm.WriteProjectAttributes(attributes.BuildRecord(extendedDevice));
}
