#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "project/marqueecomgroup.h"

class CBZMsgList;

// A project's named network marquees and marquee groups, in list order: the
// ".grp" file, the normalizing done when a project opens, and the rules the
// list dialog applies when entries are added, edited and deleted. The rules
// report to the user through ShowMessage.
class CMarqueeGroups {
public:
    // The field a refused entry was refused for, for the dialog to focus.
    enum class EntryField { NONE, NAME, IP_ADDRESS, UNIT, MEMBERS };

    static constexpr char kMasterName[] = "Master";

    bool operator==(const CMarqueeGroups&) const = default;

    const std::vector<CMarqueeComGroup>& Entries() const { return m_entries; }
    int Count() const { return int(m_entries.size()); }
    bool IsEmpty() const { return m_entries.empty(); }
    // The entry with the identifier, or nullptr.
    const CMarqueeComGroup* Find(std::uint16_t identifier) const;
    // Identifier to name of every entry, for showing a message's destination.
    QHash<std::uint32_t, QString> Names() const;
    // A single marquee's address text; for a group its members' names
    // separated by "; ".
    QString AddressText(const CMarqueeComGroup& entry) const;
    // Whether an entry other than the one with exceptIdentifier has the name,
    // compared without regard to case.
    bool NameInUse(const QString& name, std::optional<std::uint16_t> exceptIdentifier) const;

    void Clear() { m_entries.clear(); }
    // Adds an entry as it is, identifier included (records read back from a
    // marquee or a file).
    void Append(const CMarqueeComGroup& entry) { m_entries.push_back(entry); }
    // Adds a new entry at the end under an identifier no entry has, and gives
    // that identifier; none when all 65535 are taken.
    std::optional<std::uint16_t> AddNew(CMarqueeComGroup entry);
    // Replaces the entry with the same identifier; false when there is none.
    bool Replace(const CMarqueeComGroup& entry);
    // An identifier, from 1, that no entry has: one past the highest while
    // that fits, else the lowest free one. 0 is left out, being what a
    // message holds when it names no destination.
    std::optional<std::uint16_t> NextIdentifier() const;

    // The OK checks of the marquee and marquee group dialogs. editedIdentifier
    // is the identifier of the entry being edited, none for a new one. Each
    // refusal is shown, and the field it concerns is given in field.
    bool CheckMarqueeEntry(const QString& name, const CMarqueeComInfo& address,
                           std::optional<std::uint16_t> editedIdentifier, EntryField* field = nullptr) const;
    bool CheckGroupEntry(const QString& name, const std::vector<std::uint16_t>& members,
                         std::optional<std::uint16_t> editedIdentifier, EntryField* field = nullptr) const;

    // Deletes the selected entries after asking. An entry that a message or a
    // power-up message names as destination, or a marquee that a remaining
    // group holds, stays and the user is told why; on Ondrel marquees the
    // last entry stays. Gives the number of entries deleted.
    int DeleteEntries(const std::vector<std::uint16_t>& selected, const CBZMsgList& messages,
                      const CBZMsgList& powerUpMessages, bool ondrelFamily);

    // Done when a project opens: an empty list gets the single marquee
    // "Master" at group 1, unit 1, and marquees reached by IP are moved to
    // group 1, unit 1. true when the list changed.
    bool Normalize();

    // The bytes of the ".grp" file; none when an entry cannot be written.
    std::optional<QByteArray> FileBytes() const;
    // Replaces the list with the one in the bytes of a ".grp" file; a file
    // that does not hold exactly its records is refused, with the message
    // naming sourceName, and the list stays as it was.
    bool ReadFileBytes(const QByteArray& bytes, const QString& sourceName);
    // The project's ".grp" file beside the main file at projectPath. A
    // missing file loads an empty list: projects of the other families and
    // older projects have none.
    bool Save(const QString& projectPath) const;
    bool Load(const QString& projectPath);

private:
    int IndexOf(std::uint16_t identifier) const;
    // The text of why the entry cannot go, empty when it can.
    QString DeleteBlocker(const CMarqueeComGroup& entry, const CBZMsgList& messages,
                          const CBZMsgList& powerUpMessages) const;

    std::vector<CMarqueeComGroup> m_entries;
};
