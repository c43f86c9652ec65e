/*
 * Checks what the user entered in the tag entry dialog and builds the tag record it would make,
 * starting from a copy of the edited tag or from a blank one. Check runs its checks in a fixed
 * order and stops at the first refusal, showing the error and setting fault to the field to focus.
 * The database is only read. PLC tags are placed through the driver manager, which may move the
 * tag to the second PLC and supplies the address, map data and access. Differs compares two
 * records on a subset of their fields.
 */
#include "tags/tagentrycheck.h"

#include "base/showmessage.h"
#include "tags/expressioncompiler.h"
#include "tags/plcdrivermanager.h"
#include "tags/tagdatabase.h"

namespace {

constexpr unsigned kError = MessageBoxType::Ok | MessageBoxType::IconError;

// Bytes a tag's entry takes in the initial-values block.
int InitialValueEntryBytes(const CTagList& tag)
{
    // The value's width plus 3 bytes, so a 4-byte value takes 7; a tag without an initial value
    // takes nothing.
    return tag.hasInitialValue ? tag.ValueWidth() + 3 : 0;
}

// Any access other than read-only or write-only becomes read-write.
std::uint8_t IoTypeOf(PlcAddressAccess access)
{
    switch (access) {
    case PlcAddressAccess::ReadOnly: return IO_READ_ONLY;
    case PlcAddressAccess::WriteOnly: return IO_WRITE_ONLY;
    default: return IO_READ_WRITE;
    }
}

}  // namespace

std::optional<CTagList> CTagEntryCheck::Check(const TagEntryInput& input, std::optional<int> editedPosition,
                                              TagEntryField& fault) const
{
    // Each refusal records the field to focus and returns nullopt through this one path.
    const auto refuse = [&fault](TagEntryField field) {
        fault = field;
        return std::nullopt;
    };
    fault = TagEntryField::None;
    // A missing or out-of-range position treats the entry as a new tag, and edited stays null.
    const CTagList* edited =
        editedPosition && *editedPosition >= 0 && *editedPosition < m_tags.Size()
            ? &m_tags.Tags()[std::size_t(*editedPosition)]
            : nullptr;
    // Copying the edited record keeps the fields the dialog does not cover, such as its index.
    CTagList tag = edited ? *edited : CTagList{};

    const QString name = input.name.trimmed();
    if (name.isEmpty()) {
        ShowMessage(IDS_ERR_T03_TAG_NAME_EMPTY, kError);
        return refuse(TagEntryField::Name);
    }
    if (name.size() > kMaxTagNameLength) {
        ShowMessage(IDS_TAG_NAME_TOO_LONG, kError, kMaxTagNameLength);
        return refuse(TagEntryField::Name);
    }
    // The edited tag may keep its own name; only another tag holding it refuses the entry.
    if (const CTagList* holder = m_tags.FindTagByName(name); holder != nullptr && holder != edited) {
        ShowMessage(IDS_ERR_T01_TAG_NAME_EXISTS, kError);
        return refuse(TagEntryField::Name);
    }
    tag.name = name;
    tag.tagType = input.tagType;
    tag.dataType = input.dataType;

    if (input.dataType == ASCII_STRING) {
        // The count must be even and between 2 and kMaxTagNameLength, so 7 is refused and 8
        // accepted.
        if (input.numberOfCharacters < 2 || input.numberOfCharacters > kMaxTagNameLength ||
            input.numberOfCharacters % 2 != 0) {
            ShowMessage(IDS_ERR_T06_INVALID_NUMBER_OF_CHARACTERS, kError);
            return refuse(TagEntryField::NumberOfCharacters);
        }
        tag.numberOfCharacters = input.numberOfCharacters;
    } else {
        tag.numberOfCharacters = 0;
    }

    // Cleared first, so an unchecked group leaves no old value behind; retentive needs the group
    // too.
    tag.initialValue = {};
    tag.initialString.clear();
    tag.hasInitialValue = input.initialValueGroup;
    tag.retentive = input.initialValueGroup && input.retentive;
    if (input.initialValueGroup) {
        if (input.dataType == ASCII_STRING) {
            if (input.initialValueText.size() > tag.numberOfCharacters) {
                ShowMessage(IDS_INITIAL_STRING_TOO_LONG, kError, tag.numberOfCharacters);
                return refuse(TagEntryField::InitialValue);
            }
            tag.initialString = input.initialValueText;
        } else {
            const CValueTypeUtilities values(input.dataType);
            if (!values.IsValidText(input.initialValueText) ||
                !values.TextToBytes(input.initialValueText, tag.initialValue)) {
                ShowMessage(IDS_INITIAL_VALUE_NOT_VALID, kError);
                return refuse(TagEntryField::InitialValue);
            }
        }
    }

    if (tag.IsPlcTag()) {
        tag.address = input.address.trimmed();
        if (m_drivers == nullptr) {
            ShowMessage(IDS_ERR_T18_ADDRESS_NOT_VALID_FOR_EITHER_PLC, kError);
            return refuse(TagEntryField::Address);
        }
        const std::optional<PlacedAddress> placed = m_drivers->PlaceTagAddress(tag, false);
        // A refused placement returns without a message from this method.
        if (!placed)
            return refuse(TagEntryField::Address);
        // The PLC that accepts the address decides the type, so the typed tag type may change
        // here.
        tag.tagType = placed->plc == 2 ? TAG_TYPE_PLC2 : TAG_TYPE_PLC;
        // An empty validated address keeps the trimmed text as typed.
        tag.address = placed->validated.address.isEmpty() ? tag.address : placed->validated.address;
        tag.mapData = placed->validated.mapData;
        tag.ioType = IoTypeOf(placed->validated.access);
    } else {
        tag.address.clear();
        tag.mapData.clear();
        // An edited tag whose type did not change keeps its io type; every other tag is reset to
        // read-write.
        if (!edited || edited->tagType != input.tagType)
            tag.ioType = IO_READ_WRITE;
    }

    if (tag.tagType == TAG_TYPE_EXPRESSION) {
        if (input.expressionText.trimmed().isEmpty() || input.operandWords.isEmpty()) {
            ShowMessage(IDS_EXPRESSION_EMPTY, kError);
            return refuse(TagEntryField::Expression);
        }
        if (input.dataType == ASCII_STRING) {
            ShowMessage(IDS_EXPRESSION_TAG_NO_ASCII, kError);
            return refuse(TagEntryField::DataType);
        }
        tag.expressionText = input.expressionText;
        tag.operandWords = input.operandWords;
        tag.noWriteTag = input.noWriteTag;
        // With no write tag, the index is stored as 0.
        tag.writeTagIndex = input.noWriteTag ? 0 : input.writeTagIndex;
        if (!Compile(tag)) {
            ShowMessage(IDS_ERR_E10_EXPRESSION_NOT_COMPILED, kError, tag.name);
            return refuse(TagEntryField::Expression);
        }
    } else {
        tag.expressionText.clear();
        tag.operandWords.clear();
        tag.compiledExpression.clear();
        tag.noWriteTag = true;
        tag.writeTagIndex = 0;
    }

    if (!edited) {
        // A new tag takes the next index after the highest; reaching kMaxTagIndex refuses it, with
        // the focus on the name.
        const std::uint32_t index = m_tags.HighestTagIndex() + 1;
        if (index >= kMaxTagIndex) {
            ShowMessage(IDS_ERR_T11_TAG_INDEX_LIMIT, kError);
            return refuse(TagEntryField::Name);
        }
        tag.index = index;
    }

    // Only the change in size counts. For example, an edited tag whose 2-byte value took 5 bytes
    // and now has none gives extra = -5.
    const int extra = InitialValueEntryBytes(tag) - (edited ? InitialValueEntryBytes(*edited) : 0);
    if (!m_tags.InitialValuesFit(extra)) {
        ShowMessage(IDS_CANNOT_ACCOMMODATE_INITIAL_VALUES, kError);
        return refuse(TagEntryField::InitialValue);
    }
    return tag;
}

bool CTagEntryCheck::Differs(const CTagList& a, const CTagList& b)
{
    // Initial values, retentive, io type, map data and operand words are not compared.
    return a.index != b.index || a.numberOfCharacters != b.numberOfCharacters || a.address != b.address ||
           a.name != b.name || a.dataType != b.dataType || a.tagType != b.tagType || a.noWriteTag != b.noWriteTag ||
           a.writeTagIndex != b.writeTagIndex || a.expressionText != b.expressionText;
}
