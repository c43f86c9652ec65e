/*
 * Runs a virtual sign without a window. It applies tag settings, advances simulated time in
 * frame-sized steps, and saves the final face as an image.
 */
#include "tools/vellix-sim/signheadless.h"

#include "tools/vellix-sim/signsnapshot.h"
#include "tools/vellix-sim/virtualsign.h"

namespace {

// As the window does, at 30 frames a second.
constexpr qint64 kFrameMs = 33;

}  // namespace

QString ApplyTagSettings(CVirtualSign& sign, const QStringList& settings)
{
    for (const QString& setting : settings) {
        // Splits at the first '=', so a value may itself hold '='. The first refused setting stops
        // the rest.
        const qsizetype equals = setting.indexOf(u'=');
        if (!sign.SetTag(setting.left(equals), setting.mid(equals + 1)))
            return QStringLiteral("cannot set %1: no such tag, or a value it does not take").arg(setting);
    }
    return {};
}

QString TakeSignSnapshot(CSimMarquee& marquee, const SignViewOptions& options)
{
    CVirtualSign::Clock clock;
    if (options.clock) {
        const QDateTime start = *options.clock;
        clock = [start](qint64 elapsedMs) { return start.addMSecs(elapsedMs); };
    }
    CVirtualSign sign(marquee, options.geometry, clock);
    if (QString error = ApplyTagSettings(sign, options.tagSettings); !error.isEmpty())
        return error;
    // Steps of at most one frame, so 100 ms runs as 33, 33, 33 and 1.
    for (qint64 left = options.atMs; left > 0; left -= kFrameMs)
        sign.Advance(std::min(left, kFrameMs));
    sign.Advance(0);
    if (!SaveSignFace(sign.Face(), options.snapshotFile))
        return QStringLiteral("cannot write %1").arg(options.snapshotFile);
    return {};
}
