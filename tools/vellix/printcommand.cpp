/*
 * Turns the arguments of "vellix project print" into a PrintRequest, opens the project, checks the
 * requested message ranges against the project's message counts and then writes the PDF through
 * CCorvelMarqueePrintUtil. Parsing fills the PrintChoices directly, and a range is optional after
 * --messages and --power-up. Once the project is open it is closed on both the range-error and the
 * print path, with its modified flags cleared first.
 */
#include "printcommand.h"

#include <QFileInfo>
#include <cstdio>
#include <optional>

#include "app/corvelmarqueeapp.h"
#include "print/corvelmarqueeprintutil.h"

namespace {

int Usage()
{
    std::fprintf(stderr,
                 "usage: vellix project print FILE.vlx --pdf OUT.pdf [--messages [FROM-TO]] [--power-up [FROM-TO]]\n"
                 "           [--tags name|address]\n");
    return 2;
}

// The project path, the PDF path and the sections and ranges chosen for printing.
struct PrintRequest {
    QString projectPath;
    QString pdfPath;
    PrintChoices choices;
};

// A range argument follows its option unless the next word is another option.
bool TakeRange(const QStringList& arguments, qsizetype& i, bool& all, PrintRange& range)
{
    // all is set before looking, so an option with no range selects everything. The next word is
    // consumed before parsing, so "--messages 3-7 --tags name" takes "3-7", while "--messages
    // --tags name" takes nothing; a word that does not parse makes the caller reject the request.
    all = true;
    if (i + 1 >= arguments.size() || arguments[i + 1].startsWith(QLatin1String("--")))
        return true;
    const std::optional<PrintRange> parsed = ParsePrintRange(arguments[++i]);
    if (!parsed)
        return false;
    all = false;
    range = *parsed;
    return true;
}

std::optional<PrintRequest> ParseRequest(const QStringList& arguments)
{
    if (arguments.isEmpty() || arguments[0].startsWith(QLatin1String("--")))
        return std::nullopt;
    PrintRequest request;
    request.projectPath = arguments[0];
    PrintChoices& choices = request.choices;
    // Cleared here so that only "--messages" turns it on.
    choices.printMessages = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& option = arguments[i];
        // "--pdf" or "--tags" as the last word, lacking a value, falls through to the final else
        // and rejects the request, as any unknown word does.
        if (option == QLatin1String("--pdf") && i + 1 < arguments.size()) {
            request.pdfPath = arguments[++i];
        } else if (option == QLatin1String("--messages")) {
            choices.printMessages = true;
            if (!TakeRange(arguments, i, choices.allMessages, choices.messageRange))
                return std::nullopt;
        } else if (option == QLatin1String("--power-up")) {
            choices.printPowerUpMessages = true;
            if (!TakeRange(arguments, i, choices.allPowerUpMessages, choices.powerUpRange))
                return std::nullopt;
        } else if (option == QLatin1String("--tags") && i + 1 < arguments.size()) {
            choices.printTagDatabase = true;
            const QString key = arguments[++i];
            if (key != QLatin1String("name") && key != QLatin1String("address"))
                return std::nullopt;
            // The key was checked above, so it is either "name", which sorts by name, or
            // "address".
            choices.sortTagsByName = key == QLatin1String("name");
        } else {
            return std::nullopt;
        }
    }
    if (request.pdfPath.isEmpty())
        return std::nullopt;
    // With no section named, as in "p.vlx --pdf out.pdf", all three sections are switched on.
    if (!choices.AnySection())
        choices.printMessages = choices.printPowerUpMessages = choices.printTagDatabase = true;
    return request;
}

// Maps a faulty range field back to the option that set it, for the error message; None gives an
// empty string, but the caller only asks about a faulty field.
const char* FieldName(PrintRangeField field)
{
    switch (field) {
    case PrintRangeField::MessageFrom:
    case PrintRangeField::MessageTo:
        return "--messages";
    case PrintRangeField::PowerUpFrom:
    case PrintRangeField::PowerUpTo:
        return "--power-up";
    case PrintRangeField::None:
        break;
    }
    return "";
}

}  // namespace

int RunProjectPrintCommand(CCorvelMarqueeApp& app, const QStringList& arguments)
{
    const std::optional<PrintRequest> request = ParseRequest(arguments);
    if (!request)
        return Usage();
    // Existence is checked first so a missing file gets its own message; OpenProjectFile gets the
    // absolute path.
    if (!QFileInfo::exists(request->projectPath)) {
        std::fprintf(stderr, "vellix: %s not found\n", qPrintable(request->projectPath));
        return 1;
    }
    if (!app.OpenProjectFile(QFileInfo(request->projectPath).absoluteFilePath()))
        return 1;
    int status = 0;
    // The ranges can only be checked once the project's message counts are known, hence after
    // opening. A range fault exits with status 2, like a usage error, and no PDF is written.
    const PrintRangeField faulty =
        FirstFaultyRangeField(request->choices, app.Messages().Count(), app.PowerUpMessages().Count());
    if (faulty != PrintRangeField::None) {
        const bool powerUp = faulty == PrintRangeField::PowerUpFrom || faulty == PrintRangeField::PowerUpTo;
        std::fprintf(stderr, "vellix: %s: the range lies outside the %d %s of the project\n", FieldName(faulty),
                     powerUp ? app.PowerUpMessages().Count() : app.Messages().Count(),
                     powerUp ? "power-up messages" : "messages");
        status = 2;
    } else {
        const CCorvelMarqueePrintUtil printer(PrintSource::FromApplication(app), request->choices);
        status = printer.WritePdf(request->pdfPath) ? 0 : 1;
    }
    // Clearing the modified flags before closing lets the project close without asking anything,
    // as the other read-only commands do.
    app.MessagesModified = app.TagsModified = app.AttributesModified = false;
    app.CloseProject();
    return status;
}
