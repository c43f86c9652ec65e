#include "exprcommand.h"

#include <QFileInfo>
#include <cstdio>

#include "app/corvelmarqueeapp.h"
#include "tags/expressioncompiler.h"
#include "tags/expressiontokenizer.h"

namespace {

// The compiler's store into the write tag; it has no text of its own.
constexpr std::uint16_t kStoreToken = 25;

int Usage()
{
    std::fprintf(stderr, "usage: vellix expr compile \"EXPRESSION\" --project FILE.vlx [--write-tag NAME]\n");
    return 2;
}

// The compiled bytes read back as words (most significant byte first) and
// shown as tokens: tags by name, constants by value, IF with its offsets.
QString ReadableTokens(const QByteArray& compiled, const CTagDatabase& tags)
{
    std::vector<std::uint16_t> words;
    for (qsizetype i = 0; i + 1 < compiled.size(); i += 2)
        words.push_back(std::uint16_t(std::uint8_t(compiled[i]) << 8 | std::uint8_t(compiled[i + 1])));
    QStringList tokens;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::uint16_t code = words[i];
        const int extra = code == TOKEN_IF ? 3 : ExtraWords(code);
        if (i + std::size_t(extra) >= words.size() && extra > 0) {
            tokens.append(QStringLiteral("?"));
            break;
        }
        if (code == TOKEN_TAG) {
            const CTagList* tag = tags.FindTagByIndex(words[i + 1]);
            tokens.append(tag ? QLatin1Char('<') + tag->name + QLatin1Char('>') : QStringLiteral("<#%1>").arg(words[i + 1]));
        } else if (code == TOKEN_IF) {
            tokens.append(QStringLiteral("IF(%1,%2,%3)").arg(words[i + 1]).arg(words[i + 2]).arg(words[i + 3]));
        } else if (extra == 1) {
            tokens.append(QString::number(words[i + 1]));
        } else if (extra == 2) {
            // The two value words travel most significant first.
            tokens.append(QString::number(std::uint32_t(words[i + 1]) << 16 | words[i + 2]));
        } else if (code == TOKEN_END) {
            tokens.append(QStringLiteral("END"));
        } else if (code == kStoreToken) {
            tokens.append(QStringLiteral("STORE"));
        } else {
            tokens.append(TokenText(code));
        }
        i += std::size_t(extra);
    }
    return tokens.join(QLatin1Char(' '));
}

int Compile(CCorvelMarqueeApp& app, const QString& expression, const QString& writeTagName)
{
    ExpressionDialogInput input;
    input.runs = ParseExpressionLine(expression, app.Tags());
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
    std::printf("tokens: %s\n", ReadableTokens(*compiled, app.Tags()).toUtf8().constData());
    return 0;
}

}  // namespace

int RunExprCommand(CCorvelMarqueeApp& app, const QStringList& arguments)
{
    if (arguments.value(0) != QLatin1String("compile") || arguments.size() < 4)
        return Usage();
    const QString expression = arguments[1];
    QString project;
    QString writeTag;
    for (int index = 2; index + 1 < arguments.size(); index += 2) {
        if (arguments[index] == QLatin1String("--project"))
            project = arguments[index + 1];
        else if (arguments[index] == QLatin1String("--write-tag"))
            writeTag = arguments[index + 1];
        else
            return Usage();
    }
    if (project.isEmpty() || arguments.size() % 2 != 0)
        return Usage();

    app.PrepareTempFolder();
    if (!QFileInfo::exists(project) || !app.OpenProjectFile(QFileInfo(project).absoluteFilePath())) {
        std::fprintf(stderr, "vellix: cannot open %s\n", qPrintable(project));
        return 1;
    }
    const int status = Compile(app, expression, writeTag);
    app.MessagesModified = app.TagsModified = app.AttributesModified = false;
    app.CloseProject();
    return status;
}
