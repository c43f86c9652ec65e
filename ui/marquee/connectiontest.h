#pragma once

class CCorvelMarqueeApp;

// Makes the configured connection the way an operation would, and for a
// network link also opens it, so that a wrong address or a marquee that is
// not there shows its error now. Failures are shown; false then.
bool TestConnection(CCorvelMarqueeApp& app);
