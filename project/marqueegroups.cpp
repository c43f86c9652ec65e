/*
 * Keeps the project's ordered list of marquees and marquee groups, keyed by 16-bit identifiers
 * that messages and groups use to name their destinations. The dialog rules run against this list
 * and report each refusal through a message box: the entry checks, the name uniqueness test and
 * the guarded delete, which checks both message lists and the remaining groups. FileBytes and
 * ReadFileBytes turn the list into the ".grp" layout and back: a little-endian entry count
 * followed by one record per entry, each built and parsed by CMarqueeComGroup. Save and Load wrap
 * them with the project file path.
 */
#include "project/marqueegroups.h"

#include <QFile>
#include <QSaveFile>
#include <QStringList>
#include <algorithm>

#include "base/showmessage.h"
#include "messages/bzmsglist.h"
#include "drivers/api/littleendian.h"
#include "project/projectfilename.h"

namespace {

// Every failure to read, parse or write the ".grp" file ends here, so the user sees one error
// naming the path.
void ReportFileFault(const QString& path)
{
    ShowMessage(IDS_ERR_M19_UNABLE_TO_OPEN_FILE, MessageBoxType::IconError, path);
}

QString KindWord(const CMarqueeComGroup& entry)
{
    // Gives the word used inside the delete messages, so the user is told whether a group or a
    // single marquee was meant.
    return MessageText(entry.IsGroup() ? IDS_WORD_MARQUEE_GROUP : IDS_WORD_MARQUEE);
}

// The first message of the list that sends to the entry.
const CBZMsg* MessageSendingTo(const CBZMsgList& messages, std::uint16_t identifier)
{
    const CBZMsgList::CMessagesView all = messages.Messages();
    // Projects each message onto its marqueeGroup field and compares that with the identifier; the
    // first match in list order is the one reported.
    const auto found = std::ranges::find(all, identifier, &CBZMsg::marqueeGroup);
    return found == all.end() ? nullptr : &*found;
}

// A record holds the name as Latin-1 characters ended by a 0 byte; a name it
// cannot hold would make the whole group file unsavable.
bool IsStorableName(const QString& name)
{
    // "é" (0xE9) passes and "€" (0x20AC) fails; a 0 character is refused as well, because it would
    // end the stored name early.
    return std::none_of(name.cbegin(), name.cend(), [](QChar c) { return c.unicode() == 0 || c.unicode() > 0xFF; });
}

// Shows why an entry was refused and names the field concerned.
bool Refuse(const QString& text, CMarqueeGroups::EntryField which, CMarqueeGroups::EntryField* field)
{
    // The warning is shown before field is set; returning false lets the check functions end with
    // a single return refuse(...).
    ShowMessageText(text, MessageBoxType::IconWarning);
    if (field != nullptr)
        *field = which;
    return false;
}

}  // namespace

int CMarqueeGroups::IndexOf(std::uint16_t identifier) const
{
    // Linear search over the list, so the first entry with the identifier wins and -1 means none
    // has it.
    const auto found = std::find_if(m_entries.cbegin(), m_entries.cend(),
                                    [identifier](const CMarqueeComGroup& e) { return e.identifier == identifier; });
    return found == m_entries.cend() ? -1 : int(found - m_entries.cbegin());
}

const CMarqueeComGroup* CMarqueeGroups::Find(std::uint16_t identifier) const
{
    const int index = IndexOf(identifier);
    // The pointer goes into m_entries and holds only until the vector is next changed, since any
    // erase or reallocation moves the elements.
    return index < 0 ? nullptr : &m_entries[std::size_t(index)];
}

QHash<std::uint32_t, QString> CMarqueeGroups::Names() const
{
    QHash<std::uint32_t, QString> names;
    // Should a file hold an identifier twice, the first entry names it, as Find finds it.
    for (auto entry = m_entries.crbegin(); entry != m_entries.crend(); ++entry)
        names.insert(entry->identifier, entry->name);
    return names;
}

QString CMarqueeGroups::AddressText(const CMarqueeComGroup& entry) const
{
    // A single marquee shows its own address, either as "a.b.c.d" or as "group-unit".
    if (!entry.IsGroup())
        return entry.address.Text();
    QStringList names;
    // Member identifiers that no entry has are left out silently, so the text can name fewer
    // marquees than the group holds.
    for (const std::uint16_t member : entry.members)
        if (const CMarqueeComGroup* marquee = Find(member))
            names.append(marquee->name);
    return names.join(QStringLiteral("; "));
}

bool CMarqueeGroups::NameInUse(const QString& name, std::optional<std::uint16_t> exceptIdentifier) const
{
    // When exceptIdentifier is empty, the != test holds for every entry, so a new entry is checked
    // against the whole list.
    return std::any_of(m_entries.cbegin(), m_entries.cend(), [&](const CMarqueeComGroup& entry) {
        return entry.identifier != exceptIdentifier && entry.name.compare(name, Qt::CaseInsensitive) == 0;
    });
}

std::optional<std::uint16_t> CMarqueeGroups::NextIdentifier() const
{
    // Fast path: with entries 1, 5 and 9 the result is 10, even though 2 to 4 are free; an empty
    // list gives 1.
    std::uint16_t highest = 0;
    for (const CMarqueeComGroup& entry : m_entries)
        highest = std::max(highest, entry.identifier);
    if (highest < 0xFFFF)
        return std::uint16_t(highest + 1);
    // Reached only when some entry has 0xFFFF. It marks every identifier in use and returns the
    // lowest free one from 1, skipping 0 even when no entry uses it.
    std::vector<bool> used(0x10000, false);
    for (const CMarqueeComGroup& entry : m_entries)
        used[entry.identifier] = true;
    for (std::uint32_t identifier = 1; identifier <= 0xFFFF; ++identifier)
        if (!used[identifier])
            return std::uint16_t(identifier);
    return std::nullopt;
}

std::optional<std::uint16_t> CMarqueeGroups::AddNew(CMarqueeComGroup entry)
{
    const std::optional<std::uint16_t> identifier = NextIdentifier();
    if (!identifier)
        return std::nullopt;
    // Whatever identifier the caller put in the entry is overwritten, so identifiers are only
    // handed out here.
    entry.identifier = *identifier;
    m_entries.push_back(std::move(entry));
    return identifier;
}

bool CMarqueeGroups::Replace(const CMarqueeComGroup& entry)
{
    const int index = IndexOf(entry.identifier);
    if (index < 0)
        return false;
    // The whole entry is replaced (name, address and members), not just the changed fields.
    m_entries[std::size_t(index)] = entry;
    return true;
}

bool CMarqueeGroups::CheckMarqueeEntry(const QString& name, const CMarqueeComInfo& address,
                                       std::optional<std::uint16_t> editedIdentifier, EntryField* field) const
{
    // Reset first, so a passing check leaves field at NONE even if the caller reuses the variable.
    if (field != nullptr)
        *field = EntryField::NONE;
    const auto refuse = [field](const QString& text, EntryField which) { return Refuse(text, which, field); };
    if (name.isEmpty())
        return refuse(MessageText(IDS_NAME_EMPTY), EntryField::NAME);
    if (!IsStorableName(name))
        return refuse(MessageText(IDS_NAME_NOT_STORABLE, name), EntryField::NAME);
    // The checks run in order and only the first failure is shown. Only the fields that match the
    // addressing mode are tested: the IP bytes when byIp is set, otherwise the unit range 0 to
    // kMaxUnit.
    if (address.byIp && address.HasZeroIpAddress())
        return refuse(MessageText(IDS_INVALID_IP_ADDRESS), EntryField::IP_ADDRESS);
    if (!address.byIp && (address.unit < 0 || address.unit > CMarqueeComInfo::kMaxUnit))
        return refuse(MessageText(IDS_UNIT_NUMBER_OUT_OF_RANGE), EntryField::UNIT);
    // Uniqueness comes last, so a name that is also empty or unstorable is reported for that
    // reason instead.
    if (NameInUse(name, editedIdentifier))
        return refuse(MessageText(IDS_NAME_ALREADY_IN_USE, name), EntryField::NAME);
    return true;
}

bool CMarqueeGroups::CheckGroupEntry(const QString& name, const std::vector<std::uint16_t>& members,
                                     std::optional<std::uint16_t> editedIdentifier, EntryField* field) const
{
    if (field != nullptr)
        *field = EntryField::NONE;
    const auto refuse = [field](const QString& text, EntryField which) { return Refuse(text, which, field); };
    if (name.isEmpty())
        return refuse(MessageText(IDS_MARQUEE_GROUP_NAME_EMPTY), EntryField::NAME);
    if (!IsStorableName(name))
        return refuse(MessageText(IDS_NAME_NOT_STORABLE, name), EntryField::NAME);
    // A group needs 1 to kMaxMembers members; the member identifiers themselves are not looked up
    // here.
    if (members.empty())
        return refuse(MessageText(IDS_NO_IPS_FOR_MARQUEE_GROUP), EntryField::MEMBERS);
    if (members.size() > CMarqueeComGroup::kMaxMembers)
        return refuse(MessageText(IDS_TOO_MANY_GROUP_MEMBERS, int(CMarqueeComGroup::kMaxMembers)),
                      EntryField::MEMBERS);
    if (NameInUse(name, editedIdentifier))
        return refuse(MessageText(IDS_NAME_ALREADY_IN_USE, name), EntryField::NAME);
    return true;
}

QString CMarqueeGroups::DeleteBlocker(const CMarqueeComGroup& entry, const CBZMsgList& messages,
                                      const CBZMsgList& powerUpMessages) const
{
    // Ordinary messages are searched before power-up messages, and only the first message found is
    // named in the text.
    if (const CBZMsg* message = MessageSendingTo(messages, entry.identifier))
        return MessageText(IDS_MESSAGE_CONTAINS_ENTRY, message->NumberText(), KindWord(entry));
    if (const CBZMsg* message = MessageSendingTo(powerUpMessages, entry.identifier))
        return MessageText(IDS_POWERUP_MESSAGE_CONTAINS_ENTRY, message->NumberText(), KindWord(entry));
    // Only a single marquee can be held by a group, so only single marquees are checked against
    // the members of every group still in the list.
    if (!entry.IsGroup()) {
        for (const CMarqueeComGroup& group : m_entries) {
            const auto& members = group.members;
            if (std::find(members.cbegin(), members.cend(), entry.identifier) != members.cend())
                return MessageText(IDS_GROUP_CONTAINS_MARQUEE, group.name);
        }
    }
    return {};
}

int CMarqueeGroups::DeleteEntries(const std::vector<std::uint16_t>& selected, const CBZMsgList& messages,
                                  const CBZMsgList& powerUpMessages, bool ondrelFamily)
{
    // Empty selection: a warning, and nothing is asked or deleted.
    if (selected.empty()) {
        ShowMessage(IDS_NO_ITEMS_SELECTED_TO_DELETE, MessageBoxType::IconWarning);
        return 0;
    }
    const unsigned question = MessageBoxType::YesNo | MessageBoxType::IconQuestion;
    // One item gets the singular question; several get the plural one with the count filled in.
    const int answer = selected.size() == 1
                           ? ShowMessage(IDS_ASK_DELETE_SELECTED_ITEM, question)
                           : ShowMessage(IDS_ASK_DELETE_SELECTED_ITEMS, question, int(selected.size()));
    if (answer != MessageBoxButton::Yes)
        return 0;

    // Groups go first, so that a group selected together with its members
    // frees them; otherwise list order.
    std::vector<CMarqueeComGroup> doomed;
    // Entries are copied out because m_entries is erased inside the next loop. Selected
    // identifiers that match no entry are ignored.
    for (const bool groups : {true, false})
        for (const CMarqueeComGroup& entry : m_entries)
            if (entry.IsGroup() == groups &&
                std::find(selected.cbegin(), selected.cend(), entry.identifier) != selected.cend())
                doomed.push_back(entry);

    int deleted = 0;
    for (const CMarqueeComGroup& entry : doomed) {
        // Checked before each deletion. With three entries all selected on an Ondrel project, two
        // are deleted, then the warning shows and the rest of the selection stays.
        if (ondrelFamily && m_entries.size() == 1) {
            ShowMessage(IDS_AT_LEAST_ONE_MARQUEE, MessageBoxType::IconWarning);
            break;
        }
        const QString blocker = DeleteBlocker(entry, messages, powerUpMessages);
        // A blocked entry is reported and skipped, and the remaining selected entries are still
        // tried.
        if (!blocker.isEmpty()) {
            ShowMessage(IDS_CANNOT_DELETE_ENTRY, MessageBoxType::IconWarning, KindWord(entry), entry.name, blocker);
            continue;
        }
        // The index is looked up again because earlier erasures shift the positions of later
        // entries.
        const int index = IndexOf(entry.identifier);
        if (index >= 0) {
            m_entries.erase(m_entries.begin() + index);
            ++deleted;
        }
    }
    return deleted;
}

bool CMarqueeGroups::Normalize()
{
    bool changed = false;
    if (m_entries.empty()) {
        // On an empty list AddNew assigns identifier 1, whatever the entry was built with.
        AddNew(CMarqueeComGroup::Marquee(0, QString::fromLatin1(kMasterName),
                                         CMarqueeComInfo::ByGroupAndUnit(CMarqueeComInfo::kDefaultGroup,
                                                                         CMarqueeComInfo::kDefaultUnit)));
        changed = true;
    }
    // Groups and marquees already addressed by group and unit are untouched. The converted marquee
    // keeps its ipAddress bytes, but they are no longer used once byIp is false.
    for (CMarqueeComGroup& entry : m_entries) {
        if (entry.IsGroup() || !entry.address.byIp)
            continue;
        entry.address.byIp = false;
        entry.address.group = CMarqueeComInfo::kDefaultGroup;
        entry.address.unit = CMarqueeComInfo::kDefaultUnit;
        changed = true;
    }
    return changed;
}

std::optional<QByteArray> CMarqueeGroups::FileBytes() const
{
    // The count is written as a 16-bit word, so a longer list cannot be represented and is
    // refused.
    if (m_entries.size() > 0xFFFF)
        return std::nullopt;
    QByteArray bytes;
    // Low byte first, matching how ReadFileBytes decodes the count.
    AppendU16(bytes, unsigned(m_entries.size()));
    for (const CMarqueeComGroup& entry : m_entries) {
        const std::optional<QByteArray> record = entry.BuildRecord();
        if (!record)
            return std::nullopt;
        bytes.append(*record);
    }
    return bytes;
}

bool CMarqueeGroups::ReadFileBytes(const QByteArray& bytes, const QString& sourceName)
{
    // A view over the QByteArray's own storage, so it is valid only while bytes is alive.
    const std::span<const std::uint8_t> data(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                             std::size_t(bytes.size()));
    if (data.size() < 2) {
        ReportFileFault(sourceName);
        return false;
    }
    // Bytes 03 00 give a count of 3 records.
    const std::size_t count = std::size_t(data[0] | data[1] << 8);
    std::size_t position = 2;
    std::vector<CMarqueeComGroup> read;
    // Each record takes at least 4 bytes, so the count cannot make the
    // reservation exceed the file.
    read.reserve(std::min(count, data.size() / 4));
    for (std::size_t index = 0; index < count; ++index) {
        CMarqueeComGroup entry;
        std::size_t used = 0;
        // Each record is parsed from the bytes that remain and reports how many it consumed in
        // used; a failure leaves m_entries untouched.
        if (!entry.ParseRecord(data.subspan(position), used)) {
            ReportFileFault(sourceName);
            return false;
        }
        position += used;
        read.push_back(std::move(entry));
    }
    // Bytes left after the counted records make the file invalid too. With a count of 1 followed
    // by two whole records, the file is refused.
    if (position != data.size()) {
        ReportFileFault(sourceName);
        return false;
    }
    // The list is replaced only after every record and the exact length have checked out.
    m_entries = std::move(read);
    return true;
}

bool CMarqueeGroups::Save(const QString& projectPath) const
{
    const QString path = GetProjectFileName(projectPath, ProjectFileType::NETWORK_GROUPS);
    const std::optional<QByteArray> bytes = FileBytes();
    QSaveFile file(path);
    // A FileBytes failure short-circuits before the file is opened. QSaveFile writes to a
    // temporary file and replaces the target only on commit, so any failure leaves the old file as
    // it was.
    if (!bytes || !file.open(QIODevice::WriteOnly) || file.write(*bytes) != bytes->size() || !file.commit()) {
        ReportFileFault(path);
        return false;
    }
    return true;
}

bool CMarqueeGroups::Load(const QString& projectPath)
{
    const QString path = GetProjectFileName(projectPath, ProjectFileType::NETWORK_GROUPS);
    // A missing file is not a fault: the list is emptied and the load succeeds.
    if (!QFile::exists(path)) {
        m_entries.clear();
        return true;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ReportFileFault(path);
        return false;
    }
    const QByteArray bytes = file.readAll();
    // readAll gives no failure result of its own, so the device error is checked after it.
    if (file.error() != QFileDevice::NoError) {
        ReportFileFault(path);
        return false;
    }
    return ReadFileBytes(bytes, path);
}
