#pragma once

#include <QString>
#include <functional>

#include "common/addresscheck.h"
#include "common/drivertext.h"

// Address entry controls a driver places in the editor's tag dialog: a
// caption, one line edit that only takes the driver's address characters,
// beside it the driver's verdict on what is typed (with its reason, or the
// address rebuilt in its canonical form), and a hint line that follows the
// data type. One group per driver library, living from Init to Exit, as the
// editor's exports interface has no handle.
namespace vxdriver {

struct AddressUiStyle {
    QString title;
    QString placeholder;
    // Characters the line edit accepts while typing; full checks come at OK.
    QString allowedPattern;
    int maxLength = VX_PLC_ADDRESS_MAX - 1;
    // The hint shown for a data type (editor numbering), e.g. the address areas that fit.
    std::function<QString(int dataType)> hintForDataType;
    // The driver's verdict on a text for a data type (kNoDataType before one is chosen).
    std::function<AddressCheck(const QString& text, int dataType)> check;
};

void* AddressUiInit(void* parentWidget, const AddressUiStyle& style);
void AddressUiSet(const char* address);
// The canonical form of a valid address (also one the data type does not
// fit, which the host refuses with its own message); else the text as typed.
int AddressUiGet(char* address, int capacity);
void AddressUiEnable(int enable);
void AddressUiDataType(int dataType);
void AddressUiSetFocus();
void AddressUiExit();

}  // namespace vxdriver

// Defines the PLCAddressUI_* exports of a driver with the line controls above.
#define VX_DEFINE_LINE_ADDRESS_UI(styleExpression)                                                     \
    VX_DRIVER_EXPORT void* PLCAddressUI_Init(void* parent)                                             \
    {                                                                                                  \
        return vxdriver::AddressUiInit(parent, styleExpression);                                       \
    }                                                                                                  \
    VX_DRIVER_EXPORT void PLCAddressUI_Set(const char* address) { vxdriver::AddressUiSet(address); }  \
    VX_DRIVER_EXPORT int PLCAddressUI_Get(char* address, int capacity)                                 \
    {                                                                                                  \
        return vxdriver::AddressUiGet(address, capacity);                                              \
    }                                                                                                  \
    VX_DRIVER_EXPORT void PLCAddressUI_Enable(int enable) { vxdriver::AddressUiEnable(enable); }       \
    VX_DRIVER_EXPORT void PLCAddressUI_DataType(int dataType) { vxdriver::AddressUiDataType(dataType); } \
    VX_DRIVER_EXPORT void PLCAddressUI_SetFocus() { vxdriver::AddressUiSetFocus(); }                   \
    VX_DRIVER_EXPORT void PLCAddressUI_Exit() { vxdriver::AddressUiExit(); }
