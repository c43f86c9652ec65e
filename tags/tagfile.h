#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "tags/tagdatabase.h"

class CPlcDriverHost;

// The project's tag database file (".mtd") and the tag image the marquee
// gives back, which shares its record layout. Every failure is shown as a
// numbered message; a failed read leaves the database as it was.
class CTagFile {
public:
    // The version this program writes.
    static constexpr int kCurrentVersion = 2;

    // Sorts a copy by address, has each PLC's driver rebuild its attribute
    // file, then replaces the file at path as a whole.
    static bool WriteTagFile(const CTagDatabase& database, const QString& path, CPlcDriverHost& drivers);
    // The bytes WriteTagFile puts in the file, without asking the drivers to
    // rebuild anything; none (after T08) for a tag of an undefined data type.
    static std::optional<QByteArray> TagFileBytes(const CTagDatabase& database, CPlcDriverHost& drivers);

    // Reads a file of version 0, 1 or 2, or with fromMarquee an image taken
    // back from the marquee, and replaces database with it.
    static bool ReadTagFile(CTagDatabase& database, const QString& path, bool fromMarquee, CPlcDriverHost& drivers);
    // As ReadTagFile over bytes already in memory; sourceName is the file name
    // that messages mention.
    static bool ReadTagBytes(CTagDatabase& database, const QByteArray& bytes, bool fromMarquee,
                             CPlcDriverHost& drivers, const QString& sourceName = QString());

    // The tags in the order files and images hold them: sorted by address,
    // then INTERNAL, PLC 1, PLC 2 and EXPRESSION tags. A tag of any other
    // type has no place in a file and is left out.
    // The groups refer to the database's own tags, so they live no longer than it.
    using TagGroups = std::array<std::vector<std::reference_wrapper<const CTagList>>, 4>;
    static TagGroups GroupsInFileOrder(const CTagDatabase& database, CPlcDriverHost& drivers);
    // The tag type each group of TagGroups holds.
    static constexpr std::array<std::int32_t, 4> kGroupTypes{TAG_TYPE_INTERNAL, TAG_TYPE_PLC, TAG_TYPE_PLC2,
                                                             TAG_TYPE_EXPRESSION};
    // Map data bytes every tag of the PLC carries in files and images; 0 for
    // a second PLC the project does not have.
    static int MapBytesOf(int plc, CPlcDriverHost& drivers);
    // The tag's map data cut or padded with zeros to its PLC's size, so that a
    // reader always finds the number of bytes the header announces.
    static QByteArray FittedMapData(const CTagList& tag, CPlcDriverHost& drivers);
};
