/*
 * Writes a project file into a marquee over a caller-supplied CCommInterface, sending the writer's
 * step texts straight to stderr and one result line to stdout.
 */
#include "marqueewrite.h"

#include <QFileInfo>
#include <cstdio>

#include "app/corvelmarqueeapp.h"
#include "comm/comminterface.h"
#include "comm/projectwriter.h"
#include "platform/recordingprogress.h"

int RunMarqueeWrite(CCorvelMarqueeApp& app, CCommInterface& comm, const QString& projectFile)
{
    if (!QFileInfo::exists(projectFile) || !app.OpenProjectFile(QFileInfo(projectFile).absoluteFilePath())) {
        std::fprintf(stderr, "vellix: cannot open %s\n", qPrintable(projectFile));
        return 1;
    }
    // The bar has nobody to show it to; the step texts say where the write is.
    CRecordingProgress progress;
    CProjectWriter writer(app, comm, &progress);
    writer.SetStatusSink([](const QString& text) { std::fprintf(stderr, "%s\n", qPrintable(text)); });
    const ProjectWriteResult result = writer.Write();
    // Cleared on success and failure alike before closing, so the project is closed as unchanged.
    app.MessagesModified = app.TagsModified = app.AttributesModified = false;
    app.CloseProject();
    if (!result.success) {
        std::printf("write failed\n");
        return 1;
    }
    // The memory, firmware and PLC link texts come from the writer's result and are printed as
    // given.
    std::printf("written: total memory %s, free memory %s, firmware %s, PLC link %s\n", qPrintable(result.totalMemory),
                qPrintable(result.freeMemory), qPrintable(result.firmwareRevision), qPrintable(result.plcLink));
    return 0;
}
