/*
 * Runs the expression compile subcommand. It opens the named project, parses the expression
 * against the project's tags and checks it, then compiles the checked nodes to postfix bytes and
 * prints them as hex and as tokens. The project is closed afterwards with its modified flags
 * cleared.
 */
#include "exprcommand.h"

#include <QFileInfo>
#include <cstdio>

#include "app/corvelmarqueeapp.h"
#include "tags/compiledexpressiontext.h"
#include "tags/expressioncompiler.h"
#include "tags/expressiontokenizer.h"

namespace {

int Usage()
{
    std::fprintf(stderr, "usage: vellix expr compile \"EXPRESSION\" --project FILE.vlx [--write-tag NAME]\n");
    return 2;
}

int Compile(CCorvelMarqueeApp& app, const QString& expression, const QString& writeTagName)
{
    ExpressionDialogInput input;
    input.runs = ParseExpressionLine(expression, app.Tags());
    // With no --write-tag nothing is flagged as written, and the compiler is then given tag index
    // 0.
    input.noWriteTag = writeTagName.isEmpty();
    if (!writeTagName.isEmpty()) {
        const CTagList* tag = app.Tags().FindTagByName(writeTagName);
        if (tag == nullptr) {
            std::fprintf(stderr, "vellix: no tag named %s\n", qPrintable(writeTagName));
            return 1;
        }
        input.writeTagIndex = tag->index;
    }
    OpratOprandList nodes;
    const QString failure = CheckExpressionDialog(input, app.Tags(), nodes);
    if (!failure.isEmpty()) {
        std::fprintf(stderr, "%s\n", failure.toLocal8Bit().constData());
        return 1;
    }
    const std::optional<QByteArray> compiled = CompileNodes(nodes, input.noWriteTag ? 0 : input.writeTagIndex);
    if (!compiled) {
        std::fprintf(stderr, "vellix: the expression does not compile\n");
        return 1;
    }
    std::printf("postfix: %s\n", compiled->toHex(' ').constData());
    std::printf("tokens: %s\n", CompiledExpressionTokens(*compiled, app.Tags()).toUtf8().constData());
    return 0;
}

}  // namespace

int RunExprCommand(CCorvelMarqueeApp& app, const QStringList& arguments)
{
    // At least "compile", the expression, and one option with its value are needed.
    if (arguments.value(0) != QLatin1String("compile") || arguments.size() < 4)
        return Usage();
    const QString expression = arguments[1];
    QString project;
    QString writeTag;
    // Options are read in name/value pairs after the expression, and any unknown name prints the
    // usage.
    for (int index = 2; index + 1 < arguments.size(); index += 2) {
        if (arguments[index] == QLatin1String("--project"))
            project = arguments[index + 1];
        else if (arguments[index] == QLatin1String("--write-tag"))
            writeTag = arguments[index + 1];
        else
            return Usage();
    }
    // An odd count means an option is left without its value: "compile", the expression and
    // "--project" make three items.
    if (project.isEmpty() || arguments.size() % 2 != 0)
        return Usage();

    app.PrepareTempFolder();
    if (!QFileInfo::exists(project) || !app.OpenProjectFile(QFileInfo(project).absoluteFilePath())) {
        std::fprintf(stderr, "vellix: cannot open %s\n", qPrintable(project));
        return 1;
    }
    const int status = Compile(app, expression, writeTag);
    // The modified flags are cleared before closing, so the project is closed as unmodified
    // whatever the parsing touched.
    app.MessagesModified = app.TagsModified = app.AttributesModified = false;
    app.CloseProject();
    return status;
}
