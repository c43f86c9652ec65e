/*
 * Turns a SimState into QDataStream bytes and back again. Encode writes a tag, a format version
 * and the address, then the program, an optional flash copy, both drivers, the two setup blocks,
 * the tag values and the monitored tags, and last the firmware revision when one is set. Decode
 * reads the fields in exactly the order Encode writes them, so a field added to one must be added
 * to the other at the same place. Decode gives none on a wrong tag or version, on any stream
 * error, or when bytes are left over.
 */
#include "tools/vellix-sim/simstatecodec.h"

#include <QDataStream>
#include <QIODevice>

namespace {

const QByteArray kTag = QByteArrayLiteral("VXSIMSTATE");
// Decode needs exactly this value, so a file written with any other version loads as none.
constexpr quint32 kVersion = 1;
// Pinning the stream version keeps each Qt type's byte layout fixed, whichever Qt runs the
// simulator.
constexpr auto kStreamVersion = QDataStream::Qt_6_0;

template <typename Key>
void WriteMap(QDataStream& out, const std::map<Key, QByteArray>& images)
{
    // Keys go out as qint32 and come back through Key(qint32), so each key is the same on both
    // sides only while it fits in 32 bits.
    out << quint32(images.size());
    for (const auto& [key, image] : images)
        out << qint32(key) << image;
}

template <typename Key>
bool ReadMap(QDataStream& in, std::map<Key, QByteArray>& images)
{
    quint32 count = 0;
    in >> count;
    // Checking the status on every pass ends the loop once the bytes run out, even when a damaged
    // count promises far more entries than remain.
    for (quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        qint32 key = 0;
        QByteArray image;
        in >> key >> image;
        // A key that appears twice keeps its later image.
        images[Key(key)] = image;
    }
    return in.status() == QDataStream::Ok;
}

void WriteProgram(QDataStream& out, const SimProgram& program)
{
    out << program.projectAttributes;
    WriteMap(out, program.messages);
    WriteMap(out, program.plcAttributes);
    out << program.tagDatabase << program.tagInitialValues;
    WriteMap(out, program.networkGroupPackets);
    out << program.file;
}

bool ReadProgram(QDataStream& in, SimProgram& program)
{
    in >> program.projectAttributes;
    if (!ReadMap(in, program.messages) || !ReadMap(in, program.plcAttributes))
        return false;
    in >> program.tagDatabase >> program.tagInitialValues;
    if (!ReadMap(in, program.networkGroupPackets))
        return false;
    in >> program.file;
    return in.status() == QDataStream::Ok;
}

}  // namespace

QByteArray CSimStateCodec::Encode(const SimState& state)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(kStreamVersion);
    out << kTag << kVersion << state.address;
    WriteProgram(out, state.program);
    // This flag tells Decode whether a flash program follows; without it the two layouts could not
    // be told apart.
    out << state.flash.has_value();
    if (state.flash)
        WriteProgram(out, *state.flash);
    for (const SimDriver& driver : state.drivers)
        out << driver.family << driver.model << qint8(driver.revision) << driver.size;
    out << state.ethernetSetup << state.networkSetup;
    WriteMap(out, state.tagValues);
    out << state.monitoredTags;
    // Later than the first files, so that those still load.
    if (state.firmware)
        out << qint8(state.firmware->letter) << state.firmware->number;
    return bytes;
}

std::optional<SimState> CSimStateCodec::Decode(const QByteArray& bytes)
{
    QDataStream in(bytes);
    in.setVersion(kStreamVersion);
    QByteArray tag;
    quint32 version = 0;
    SimState state;
    in >> tag >> version >> state.address;
    // ReadProgram runs only when the header has read cleanly and matched, because the || stops at
    // the first failure.
    if (in.status() != QDataStream::Ok || tag != kTag || version != kVersion || !ReadProgram(in, state.program))
        return std::nullopt;
    bool hasFlash = false;
    in >> hasFlash;
    if (hasFlash) {
        SimProgram flash;
        if (!ReadProgram(in, flash))
            return std::nullopt;
        state.flash = flash;
    }
    for (SimDriver& driver : state.drivers) {
        qint8 revision = 0;
        in >> driver.family >> driver.model >> revision >> driver.size;
        driver.revision = char(revision);
    }
    in >> state.ethernetSetup >> state.networkSetup;
    if (!ReadMap(in, state.tagValues))
        return std::nullopt;
    in >> state.monitoredTags;
    // The firmware has no flag of its own. It is present only when bytes remain after the
    // monitored tags, so a file that ends right there loads with no firmware.
    if (in.status() == QDataStream::Ok && !in.atEnd()) {
        qint8 letter = 0;
        quint8 number = 0;
        in >> letter >> number;
        state.firmware = SimFirmwareRevision{char(letter), number};
    }
    // A firmware that is cut short, or bytes beyond it, make the whole decode fail rather than
    // load part of a state.
    if (in.status() != QDataStream::Ok || !in.atEnd())
        return std::nullopt;
    return state;
}
