#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "messages/textbody.h"

class CBZMsgList;
class CTagDatabase;

// Where in a message a find hit lies, in the order a row is searched.
enum class MsgFindField { Number, TagName, ActiveText, InactiveText };

struct MsgFindOptions {
    QString findText;
    bool wholeWord = false;
    bool matchCase = false;
};

// One hit: the row (display order), the field and, for a text, the byte range
// in its body; for a number or tag name the character range of that text.
struct MsgFindHit {
    int index = 0;
    MsgFindField field = MsgFindField::Number;
    qsizetype start = 0;
    qsizetype length = 0;

    bool operator==(const MsgFindHit&) const = default;
    auto operator<=>(const MsgFindHit&) const = default;
};

// A byte range of a body that holds the find text.
struct BodyMatch {
    qsizetype start = 0;
    qsizetype length = 0;
    bool operator==(const BodyMatch&) const = default;
};

enum class MsgReplaceOutcome {
    Replaced,
    NotAText,          // numbers and tag names are found, never replaced
    NoLongerMatches,   // the list changed since the hit was found
    TooLong,           // the body would pass kMaxBodyBytes
    UnstorableText,    // the replace text holds a byte that is not a character
};

struct MsgReplaceAllResult {
    int replaced = 0;        // occurrences
    int tooLongBlocks = 0;   // text blocks left unchanged because they would grow too long
};

// Find and replace over one message list. Texts are searched only in the
// characters of their bodies: a match never starts, ends or lies inside a
// command or a line end, so replacing can never break a command.
class CMsgFindReplace {
public:
    CMsgFindReplace(CBZMsgList& list, const CTagDatabase& tags, bool powerUp)
        : m_list(list), m_tags(tags), m_powerUp(powerUp)
    {
    }

    // The first hit after `after` in display order (from the top when none),
    // going round to the top once; none when the text is nowhere.
    std::optional<MsgFindHit> FindNext(const MsgFindOptions& options, const std::optional<MsgFindHit>& after) const;
    // Every hit of the row at index, in search order.
    std::vector<MsgFindHit> HitsInRow(int index, const MsgFindOptions& options) const;

    // Replaces the text of one hit when it is still there.
    MsgReplaceOutcome Replace(const MsgFindHit& hit, const MsgFindOptions& options, const QString& replacement);
    // Replaces every occurrence in every text; a block that would grow past
    // the body limit is left as it was. Nothing happens for an unstorable text.
    MsgReplaceAllResult ReplaceAll(const MsgFindOptions& options, const QString& replacement);

    // Whether a replace text can go into a body as plain characters: no
    // control bytes, no line end or reserved position, nothing beyond Latin-1.
    static bool IsStorableReplaceText(const QString& replacement);
    // The matches of the find text among the characters of a body.
    static std::vector<BodyMatch> FindInBody(const TextBody& body, const MsgFindOptions& options);
    // The matches of the find text in a plain text (numbers, tag names).
    static std::vector<BodyMatch> FindInText(const QString& text, const MsgFindOptions& options);
    // The body with the given (ascending, non-overlapping) matches replaced.
    static TextBody ReplaceInBody(const TextBody& body, const std::vector<BodyMatch>& matches,
                                  const QByteArray& replacement);

private:
    std::vector<MsgFindField> FieldsOfRow(int index) const;

    CBZMsgList& m_list;
    const CTagDatabase& m_tags;
    bool m_powerUp;
};
