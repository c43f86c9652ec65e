#pragma once

#include <QString>

// What a driver makes of an address while the user types it: the verdict, the
// address rebuilt in the driver's canonical form, and the reason in words a
// plant engineer follows ("file type N holds integers; word 0-255").
namespace vxdriver {

// No data type chosen yet: the type check is left out.
inline constexpr int kNoDataType = -1;

enum class AddressVerdict {
    Empty,          // nothing typed
    Invalid,        // not an address of this PLC; reason says why
    Valid,          // canonical holds the rebuilt address
    WrongDataType,  // a valid address (canonical) that cannot hold the data type; reason says why
};

struct AddressCheck {
    AddressVerdict verdict = AddressVerdict::Empty;
    QString canonical;
    QString reason;

    static AddressCheck Invalid(QString why) { return {AddressVerdict::Invalid, {}, std::move(why)}; }
    static AddressCheck Valid(QString text) { return {AddressVerdict::Valid, std::move(text), {}}; }
    static AddressCheck WrongType(QString text, QString why)
    {
        return {AddressVerdict::WrongDataType, std::move(text), std::move(why)};
    }
    bool IsValid() const { return verdict == AddressVerdict::Valid; }
};

// The display name of a tag data type (editor numbering), "Signed 16 bit";
// "data type N" for a number outside the table.
QString DataTypeDisplayName(int dataType);

}  // namespace vxdriver
