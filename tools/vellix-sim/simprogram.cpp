/*
 * Size adds the bytes of every stored image. Map keys and entry counts take no memory.
 */
#include "tools/vellix-sim/simprogram.h"

namespace {

template <typename Key>
qsizetype MapSize(const std::map<Key, QByteArray>& images)
{
    qsizetype total = 0;
    for (const auto& [key, image] : images)
        total += image.size();
    return total;
}

}  // namespace

qsizetype SimProgram::Size() const
{
    return projectAttributes.size() + MapSize(messages) + MapSize(plcAttributes) + tagDatabase.size() +
           tagInitialValues.size() + MapSize(networkGroupPackets) + file.size();
}
