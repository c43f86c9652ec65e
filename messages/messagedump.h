#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class CBZMsg;
class CTagDatabase;

// One tab-separated line per message: number, type, trigger tag and
// condition, limits, flags, destination, active and inactive text in the
// token form (embedded data names in braces). Two message files compare with diff.
QString DumpMessage(const CBZMsg& message, const CTagDatabase& tags, bool networkAddressing);
// The lines of a ".mad" or ".mmd" file (power-up by the extension); with
// records, each message is followed by its marquee record in hex. None, after
// the file's message, when it cannot be read whole.
std::optional<QStringList> DumpMessageFile(const QString& path, const CTagDatabase& tags, bool withRecords);
