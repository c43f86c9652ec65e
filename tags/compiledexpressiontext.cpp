/*
 * Turns a compiled expression's bytes back into readable text. The bytes are paired into 16-bit
 * words, most significant byte first. Each token word, together with the value words that follow
 * it, becomes one token, and the tokens are joined with spaces.
 */
#include "tags/compiledexpressiontext.h"

#include <QStringList>
#include <vector>

#include "tags/opratoprand.h"
#include "tags/tagdatabase.h"

QString CompiledExpressionTokens(const QByteArray& compiled, const CTagDatabase& tags)
{
    std::vector<std::uint16_t> words;
    // A trailing odd byte is dropped, because each word needs both bytes of a pair.
    for (qsizetype i = 0; i + 1 < compiled.size(); i += 2)
        words.push_back(std::uint16_t(std::uint8_t(compiled[i]) << 8 | std::uint8_t(compiled[i + 1])));
    QStringList tokens;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::uint16_t code = words[i];
        // IF is always given its three offset words here, whatever ExtraWords reports for it.
        const int extra = code == TOKEN_IF ? 3 : ExtraWords(code);
        // When a token's value words would run past the end, a "?" is shown and reading stops. For
        // example, a TAG as the last of 3 words (i = 2, extra = 1) gives 2 + 1 >= 3.
        if (i + std::size_t(extra) >= words.size() && extra > 0) {
            tokens.append(QStringLiteral("?"));
            break;
        }
        if (code == TOKEN_TAG) {
            const CTagList* tag = tags.FindTagByIndex(words[i + 1]);
            // A tag index missing from the database is shown by number, as "<#n>".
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
        } else if (code == TOKEN_STORE) {
            tokens.append(QStringLiteral("STORE"));
        } else {
            tokens.append(TokenText(code));
        }
        // Steps over the value words so that the loop's ++i lands on the next token.
        i += std::size_t(extra);
    }
    return tokens.join(QLatin1Char(' '));
}
