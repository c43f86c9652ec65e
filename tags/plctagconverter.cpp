/*
 * Converts a project's tags when a PLC's driver changes or a PLC is dropped. CPlcDriverManager
 * supplies the identifiers, the selection snapshot and the address validation. CTagDatabase takes
 * each changed record back through Replace at its own position. ChangePlc runs in a fixed order:
 * it asks the user, saves the old selection and attribute file, loads the new driver, and puts the
 * old driver back if the configuration fails. Only then does it revalidate every tag of that PLC,
 * turning the ones the new driver refuses into internal tags.
 */
#include "tags/plctagconverter.h"

#include <QStringList>

#include "base/messageids.h"
#include "base/showmessage.h"
#include "platform/plcutils.h"
#include "platform/textprogressctrl.h"
#include "tags/plcdrivermanager.h"
#include "tags/plcdriverstate.h"
#include "tags/tagdatabase.h"

namespace {

int TagTypeOfPlc(int plc)
{
    // Only 2 gives the second PLC's tag type; 1 and any other number give TAG_TYPE_PLC.
    return plc == 2 ? TAG_TYPE_PLC2 : TAG_TYPE_PLC;
}

bool IoTypeAllowed(std::uint8_t ioType, PlcAddressAccess access)
{
    // A read/write address allows any IO type, while a read-only or write-only address allows only
    // the matching IO type. So a read/write tag on a read-only address is refused.
    switch (access) {
    case PlcAddressAccess::ReadOnly:
        return ioType == IO_READ_ONLY;
    case PlcAddressAccess::WriteOnly:
        return ioType == IO_WRITE_ONLY;
    case PlcAddressAccess::ReadWrite:
        break;
    }
    return true;
}

}  // namespace

void CPlcTagConverter::MakeInternal(CTagList& tag)
{
    // Only the PLC location goes; name, index, data type and IO type stay as they were.
    tag.tagType = TAG_TYPE_INTERNAL;
    tag.address.clear();
    tag.mapData.clear();
}

int CPlcTagConverter::MakePlcTagsInternal(int plc)
{
    int changed = 0;
    for (int position = 0; position < m_tags.Size(); ++position) {
        // The record is a copy written back through Replace. Since the name and index are
        // unchanged, Replace does not rebuild the lookups.
        CTagList tag = m_tags.Tags()[std::size_t(position)];
        if (tag.tagType != TagTypeOfPlc(plc))
            continue;
        MakeInternal(tag);
        m_tags.Replace(position, std::move(tag));
        ++changed;
    }
    return changed;
}

bool CPlcTagConverter::DeselectSecondPlc(bool ask)
{
    // With ask false the second PLC is dropped without a question.
    if (ask && ShowMessage(IDS_ASK_DESELECT_SECOND_PLC, MessageBoxType::YesNo | MessageBoxType::IconQuestion) !=
                   MessageBoxButton::Yes)
        return false;
    MakePlcTagsInternal(2);
    m_drivers.DeselectPlc(2);
    return true;
}

bool CPlcTagConverter::ChangePlc(int plc, const PLC_DLL_LIST& newDriver, CTextProgressCtrl* progress)
{
    const PlcIdentifier oldId = m_drivers.Identifier(plc);
    const QString oldName = m_drivers.PlcName(plc);
    const int tagType = TagTypeOfPlc(plc);
    // This is taken before the driver changes, because the tag type alone tells which tags belong
    // to this PLC.
    const bool hasTags = std::ranges::any_of(m_tags.Tags(), [tagType](const CTagList& tag) { return tag.tagType == tagType; });

    // The question is asked only when there are tags to lose, a driver was already selected (not
    // {0, 0}), and the new identifiers differ. Reloading the same driver or making a first
    // selection goes straight on.
    if (hasTags && oldId != PlcIdentifier{0, 0} && oldId != newDriver.Identifier()) {
        // The convertibility of the old and new family/model chooses the message: P02 warns that
        // tags may be lost, and P01 names both drivers.
        const bool convertible = CPlcUtils().IsPLCConvertible(oldId[0], oldId[1], newDriver.family, newDriver.model);
        const int answer = convertible ? ShowMessage(IDS_ERR_P02_PLC_CHANGE_MAY_LOSE_TAGS,
                                                     MessageBoxType::YesNo | MessageBoxType::IconQuestion)
                                       : ShowMessage(IDS_ERR_P01_PLC_NOT_COMPATIBLE,
                                                     MessageBoxType::YesNo | MessageBoxType::IconQuestion, oldName,
                                                     newDriver.name);
        if (answer != MessageBoxButton::Yes)
            return false;
    }
    // Everything the change touches before it can fail, to be put back then.
    const PlcSelection previous = m_drivers.Selection(plc);
    const QString atrPath = m_drivers.AtrPath(plc);
    // There are no bytes when the attribute file or the project path is missing. PutFileBack then
    // removes whatever file the new driver wrote.
    const std::optional<QByteArray> previousAtr = FileBytesIfAny(atrPath);
    // On failure SelectPlc has already shown M12 and kept the old driver, so nothing needs undoing
    // here.
    if (!m_drivers.SelectPlc(plc, newDriver))
        return false;
    // The old driver's attribute file means nothing to the new one.
    m_drivers.PrepareAttributeFiles();
    // The configuration must be ready only when there are tags to convert. Without tags, a
    // configuration-library driver is accepted uninitialized.
    if (newDriver.Kind() == PlcDriverKind::ConfigurationLibrary && hasTags && !m_drivers.InitializeConfiguration()) {
        ShowMessage(IDS_ERR_P03_CONFIGURATION_INCOMPLETE, MessageBoxType::IconError);
        // The driver is restored before its file, and the attributes are reloaded only once the
        // old file is back in place.
        m_drivers.RestoreSelection(plc, previous);
        PutFileBack(atrPath, previousAtr);
        // The old driver takes its attributes from its own file again.
        if (previousAtr)
            m_drivers.PrepareAttributeFiles();
        return false;
    }
    // With no tags of this PLC, the new driver and its fresh attribute file are all the change
    // needs.
    if (!hasTags)
        return true;

    if (progress) {
        progress->SetShowText(true);
        progress->SetWindowText(MessageText(IDS_CONVERTING_TAG_ADDRESSES, oldName, newDriver.name));
        // The range covers all tags, not only this PLC's, because the loop advances the bar at
        // every position.
        progress->SetRange(0, m_tags.Size());
        progress->SetPos(0);
    }
    // One box names every tag an IO type kept off the new PLC, however many there are.
    QStringList ioTypeRefused;
    for (int position = 0; position < m_tags.Size(); ++position) {
        if (progress)
            progress->SetPos(position + 1);
        CTagList tag = m_tags.Tags()[std::size_t(position)];
        if (tag.tagType != tagType)
            continue;
        // Validation runs without the driver's messages, so converting thousands of tags does not
        // open one box per tag.
        const std::optional<ValidatedAddress> validated = m_drivers.Validate(plc, tag.address);
        // A data type the new PLC refuses at the address would stop every save.
        if (validated && IoTypeAllowed(tag.ioType, validated->access) &&
            m_drivers.CheckTagDataType(plc, tag, *validated)) {
            // The tag takes the driver's canonical spelling of the address along with the new map
            // data.
            tag.address = validated->address;
            tag.mapData = validated->mapData;
        } else {
            // Only IO-type refusals are collected for T07. Addresses the driver rejects make the
            // tag internal silently, and a refused data type has already been reported by
            // CheckTagDataType. Example: a read/write tag on an address reported ReadOnly is
            // listed here and made internal.
            if (validated && !IoTypeAllowed(tag.ioType, validated->access))
                ioTypeRefused.append(tag.name);
            MakeInternal(tag);
        }
        m_tags.Replace(position, std::move(tag));
    }
    if (!ioTypeRefused.isEmpty())
        ShowMessage(IDS_ERR_T07_IO_TYPE_NOT_VALID, MessageBoxType::IconError, ioTypeRefused.join(QStringLiteral(", ")));
    return true;
}
