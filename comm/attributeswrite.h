#pragma once

class CCommInterface;
class CProjectAttributes;

// Writes the attributes record to the connected marquee (command 7), as the
// on-line "Project Attributes" OK and the on-line operations do; a failure is
// reported by the command layer.
bool WriteAttributesToMarquee(CCommInterface& comm, const CProjectAttributes& attributes, bool extendedDevice);
