/*
 * Reads and writes one path's SimState through CSimStateCodec. Save writes through QSaveFile, so
 * the old file is replaced only when commit succeeds. Load tells a missing file (a default state
 * with ok) apart from one that cannot be opened or decoded (a default state without ok).
 */
#include "tools/vellix-sim/simstatefile.h"

#include <QFile>
#include <QSaveFile>
#include <utility>

#include "tools/vellix-sim/simstatecodec.h"

CSimStateFile::CSimStateFile(QString path) : m_path(std::move(path)) {}

CSimStateFile::Loaded CSimStateFile::Load() const
{
    QFile in(m_path);
    // Loaded{} holds a default SimState with ok left true.
    if (!in.exists())
        return {};
    if (!in.open(QIODevice::ReadOnly))
        return {SimState{}, false};
    const std::optional<SimState> state = CSimStateCodec::Decode(in.readAll());
    if (!state)
        return {SimState{}, false};
    return {*state, true};
}

bool CSimStateFile::Save(const SimState& state) const
{
    QSaveFile out(m_path);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = CSimStateCodec::Encode(state);
    // Returning before commit leaves the earlier file in place, because QSaveFile writes to a
    // temporary file until commit.
    if (out.write(bytes) != bytes.size())
        return false;
    return out.commit();
}
