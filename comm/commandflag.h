#pragma once

#include <QtGlobal>

// The flag a marquee command is sent with (the second argument of
// ProccessMsgCode_NoThread): set for the commands that carry a project's
// images, as the command table gives it.
constexpr bool CommandFlag(quint8 code)
{
    switch (code) {
    case 6: case 7: case 48: case 49: case 53: case 88: case 89: case 91: case 92: case 97: case 98:
        return true;
    default:
        return false;
    }
}
