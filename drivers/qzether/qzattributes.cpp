#include "qzether/qzattributes.h"

#include "common/atrfile.h"
#include "qzether/qzdriverinfo.h"

namespace qz {

bool QzAttributes::Write(const QString& atrPath, const QzConfiguration& configuration)
{
    if (configuration.Nodes().empty())
        return false;
    return vxdriver::WriteAtrFile(atrPath,
                                  vxdriver::AtrFile{kFamily, kModel, kAtrVersion, QByteArray(kStem), configuration.NodeTable()});
}

std::optional<QzConfiguration> QzAttributes::Read(const QString& atrPath)
{
    const std::optional<vxdriver::AtrFile> file = vxdriver::ReadAtrFile(atrPath);
    if (!file || file->family != kFamily || file->model != kModel || file->version != kAtrVersion ||
        file->stem != QByteArray(kStem))
        return std::nullopt;
    return QzConfiguration::FromNodeTable(file->body);
}

}  // namespace qz
