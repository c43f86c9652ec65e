/*
 * Changes one message of a marquee in place from the command line. RunMarqueeEditCommand reads the
 * verb, strips every --power-up, checks the argument count and parses the message number. It then
 * hands off to SendMessage or DeleteMessage. SendMessage loads the project file and sends a copy
 * of the numbered message. DeleteMessage needs no project and removes the number from the marquee.
 * Both drive a COnlineEdit over a fresh CCommInterface, with a console progress line that a
 * CProgressRoom ties to the application while the edit runs.
 */
#include "marqueeeditcommand.h"

#include <QFileInfo>
#include <cstdio>
#include <optional>

#include "app/corvelmarqueeapp.h"
#include "comm/comminterface.h"
#include "comm/onlineedit.h"
#include "messages/bzmsg.h"
#include "messages/bzmsglist.h"
#include "consoleprogress.h"
#include "progressroom.h"

namespace {

const QString kPowerUp = QStringLiteral("--power-up");

// A message number of the list: 1..65000, power-up 1..500.
std::optional<quint16> MessageNumber(const QString& text, bool powerUp)
{
    bool ok = false;
    const uint number = text.toUInt(&ok);
    // Outside power-up the ceiling is kPowerUpNumberOffset, so an ordinary number never reaches
    // the power-up range; zero, non-numeric text and values past the ceiling all give no number.
    const uint limit = powerUp ? kMaxPowerUpMessageNumber : kPowerUpNumberOffset;
    if (!ok || number < 1 || number > limit)
        return std::nullopt;
    return quint16(number);
}

int SendMessage(CCorvelMarqueeApp& app, const QString& file, quint16 number, bool powerUp)
{
    const QString projectFile = QFileInfo(file).absoluteFilePath();
    if (!QFileInfo::exists(projectFile) || !app.OpenProjectFile(projectFile)) {
        std::fprintf(stderr, "vellix: cannot open %s\n", qPrintable(file));
        return 1;
    }
    CBZMsgList& list = powerUp ? app.PowerUpMessages() : app.Messages();
    // Stays 1 unless the marquee takes the message, so a missing number and a refused send both
    // end as failure.
    int result = 1;
    if (!list.FindByNumber(number)) {
        std::fprintf(stderr, "vellix: %s has no %s %u\n", qPrintable(file),
                     powerUp ? "power-up message" : "message", unsigned(number));
    } else {
        CCommInterface comm;
        CConsoleProgress progress;
        const CProgressRoom room(app, progress);
        comm.SetProgress(&progress);
        COnlineEdit edit(app, comm);
        edit.SetStatusSink([&progress](const QString& text) { progress.Say(text); });
        // The file's tag database is the marquee's already; only the message goes.
        app.TagsModified = false;
        if (edit.SendMessage(list.GetCopyByNumber(number), powerUp)) {
            progress.ClearLine();
            std::printf("sent %s %u\n", powerUp ? "power-up message" : "message", unsigned(number));
            result = 0;
        }
    }
    // The modified flags are cleared on every path before closing, so the project is closed as
    // unchanged whatever the send did.
    app.MessagesModified = app.TagsModified = app.AttributesModified = false;
    app.CloseProject();
    return result;
}

int DeleteMessage(CCorvelMarqueeApp& app, quint16 number, bool powerUp)
{
    CCommInterface comm;
    CConsoleProgress progress;
    const CProgressRoom room(app, progress);
    comm.SetProgress(&progress);
    COnlineEdit edit(app, comm);
    edit.SetStatusSink([&progress](const QString& text) { progress.Say(text); });
    // An empty result from DeleteMessages means the marquee did not delete the number.
    if (edit.DeleteMessages({number}, powerUp).empty())
        return 1;
    progress.ClearLine();
    std::printf("deleted %s %u\n", powerUp ? "power-up message" : "message", unsigned(number));
    return 0;
}

}  // namespace

int RunMarqueeEditCommand(CCorvelMarqueeApp& app, const QStringList& given)
{
    QStringList arguments = given;
    const QString verb = arguments.value(0);
    const bool send = verb == QLatin1String("send-message");
    if (!send && verb != QLatin1String("delete-message"))
        return -1;
    // Every --power-up is removed wherever it stands, so the count below covers only the verb, the
    // file for send, and the number; "send-message a.vlx 12 --power-up" leaves three entries.
    const bool powerUp = arguments.removeAll(kPowerUp) > 0;
    if (arguments.size() != (send ? 3 : 2))
        return 2;
    const std::optional<quint16> number = MessageNumber(arguments.last(), powerUp);
    if (!number) {
        std::fprintf(stderr, "vellix: %s is not a message number\n", qPrintable(arguments.last()));
        return 2;
    }
    // The number is always the last remaining argument, and for send the file is the one between
    // verb and number.
    return send ? SendMessage(app, arguments[1], *number, powerUp) : DeleteMessage(app, *number, powerUp);
}
