/*
 * Implements "vellix messages render": parses the arguments, opens the project, picks the numbered
 * message from the normal or power-up list and lays out its active or inactive text, filling data
 * commands with sample values built from the tag database. The layout is turned into LEDs, painted
 * into ARGB pixels and saved as a PNG, and the pixel size is printed. Failures after opening go
 * through ShowMessage with IDS_PREVIEW_RENDER_FAILED and a reason, and give status 1.
 */
#include "rendercommand.h"

#include <QFileInfo>
#include <QImage>
#include <QSaveFile>
#include <cstdio>

#include "app/corvelmarqueeapp.h"
#include "base/showmessage.h"
#include "messages/bzmsglist.h"
#include "messages/ledrenderer.h"
#include "messages/previewsamplevalues.h"

namespace {

int Usage()
{
    std::fprintf(stderr, "usage: vellix messages render FILE.vlx NUMBER [--power-up] [--inactive] --out FILE.png\n");
    return 2;
}

// number is the message number, kept within 1 to 65535 by the parser.
struct RenderRequest {
    QString project;
    int number = 0;
    bool powerUp = false;
    bool inactive = false;
    QString output;
};

std::optional<RenderRequest> ParseArguments(const QStringList& arguments)
{
    RenderRequest request;
    bool numberGiven = false;
    // Options may stand anywhere. The first plain word is the project and the second the message
    // number; a third plain word, an unknown "--" word, or "--out" as the last word rejects the
    // request, as does a number such as "0", "70000" or "x".
    for (int index = 0; index < arguments.size(); ++index) {
        const QString& argument = arguments[index];
        if (argument == QLatin1String("--power-up")) {
            request.powerUp = true;
        } else if (argument == QLatin1String("--inactive")) {
            request.inactive = true;
        } else if (argument == QLatin1String("--out") && index + 1 < arguments.size()) {
            request.output = arguments[++index];
        } else if (argument.startsWith(QLatin1String("--"))) {
            return std::nullopt;
        } else if (request.project.isEmpty()) {
            request.project = argument;
        } else if (!numberGiven) {
            bool ok = false;
            request.number = argument.toInt(&ok);
            if (!ok || request.number < 1 || request.number > 65535)
                return std::nullopt;
            numberGiven = true;
        } else {
            return std::nullopt;
        }
    }
    if (request.project.isEmpty() || !numberGiven || request.output.isEmpty())
        return std::nullopt;
    return request;
}

bool WritePng(const LedPixels& pixels, const QString& path)
{
    // QImage wraps the pixel buffer without copying it, so pixels must outlive the save; each row
    // is width*4 bytes, 384 for a 96-pixel-wide block.
    const QImage image(reinterpret_cast<const uchar*>(pixels.argb.data()), pixels.width, pixels.height,
                       qsizetype(pixels.width) * 4, QImage::Format_ARGB32);
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // save leaves an existing PNG as it was.
    return file.open(QIODevice::WriteOnly) && image.save(&file, "PNG") && file.commit();
}

int Render(CCorvelMarqueeApp& app, const RenderRequest& request)
{
    CBZMsgList& list = request.powerUp ? app.PowerUpMessages() : app.Messages();
    // Checked first so GetCopyByNumber is only asked for a number that exists; the 16-bit cast
    // keeps every value the parser lets through.
    if (!list.FindByNumber(std::uint16_t(request.number))) {
        ShowMessage(IDS_PREVIEW_RENDER_FAILED, MessageBoxType::Ok | MessageBoxType::IconError, request.number,
                    "no such message");
        return 1;
    }
    const CBZMsg message = list.GetCopyByNumber(std::uint16_t(request.number));
    // A message is rendered inactive only if it allows inactive text.
    if (request.inactive && !message.allowInactiveText) {
        ShowMessage(IDS_PREVIEW_RENDER_FAILED, MessageBoxType::Ok | MessageBoxType::IconError, request.number,
                    "the message has no inactive text");
        return 1;
    }
    // Data commands in the text show sample values built from the project's tags rather than live
    // data.
    const CPreviewSampleValues samples(app.Tags());
    const CBZMsgProp& block = request.inactive ? message.inactiveText : message.activeText;
    const LedBlockLayout layout = LayOutBody(block.Text(), [&samples](const QByteArray& command) {
        return samples.DataText(command);
    });
    // A PNG cannot be 0 pixels wide: an empty block is reported, not written.
    if (layout.width == 0) {
        ShowMessage(IDS_PREVIEW_RENDER_FAILED, MessageBoxType::Ok | MessageBoxType::IconError, request.number,
                    "the text block is empty");
        return 1;
    }
    const LedPixels pixels = PaintLeds(RenderLeds(layout), true);
    if (!WritePng(pixels, request.output)) {
        ShowMessage(IDS_PREVIEW_RENDER_FAILED, MessageBoxType::Ok | MessageBoxType::IconError, request.number,
                    qPrintable(request.output + QStringLiteral(" cannot be written")));
        return 1;
    }
    std::printf("%d x %d\n", pixels.width, pixels.height);
    return 0;
}

}  // namespace

int RunMessagesRenderCommand(CCorvelMarqueeApp& app, const QStringList& arguments)
{
    const std::optional<RenderRequest> request = ParseArguments(arguments);
    if (!request)
        return Usage();
    if (!QFileInfo::exists(request->project)) {
        std::fprintf(stderr, "vellix: %s not found\n", qPrintable(request->project));
        return 1;
    }
    app.PrepareTempFolder();
    if (!app.OpenProjectFile(QFileInfo(request->project).absoluteFilePath()))
        return 1;
    const int status = Render(app, *request);
    // Render only reads, so the flags are cleared and the project closed without asking anything,
    // whatever the status.
    app.MessagesModified = app.TagsModified = app.AttributesModified = false;
    app.CloseProject();
    return status;
}
