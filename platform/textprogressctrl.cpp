#include "platform/textprogressctrl.h"

// Out of line so that the vtable lives in one object file.
CTextProgressCtrl::~CTextProgressCtrl() = default;
