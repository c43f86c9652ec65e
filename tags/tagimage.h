#pragma once

#include <QByteArray>
#include <optional>
#include <vector>

#include "tags/tagdatabase.h"

class CPlcDriverHost;

// The two byte images of the tag database that the marquee receives.
class CTagImage {
public:
    // Packets stay below this size, unless one entry alone is larger.
    static constexpr int kPacketLimit = 200;
    static constexpr int kFirstHeaderSize = 26;

    // The tag database image as packets of whole entries, the first one
    // opening with the 26-byte header. Empty for an empty database; none
    // (after T08) when a tag has no width.
    static std::optional<std::vector<QByteArray>> BuildTagDatabasePackets(const CTagDatabase& database,
                                                                          CPlcDriverHost& drivers);

    // Appends the tag's initial value entry: index, retentive byte, value.
    static void BuildInitialValueEntry(const CTagList& tag, QByteArray& buffer);
    // The initial values block in database order, its length in front; empty
    // when no tag has an initial value, which means nothing is sent.
    static QByteArray BuildInitialValuesImage(const CTagDatabase& database);
};
