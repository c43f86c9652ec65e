/*
 * Searches a message list row by row for a find text and replaces it inside message texts.
 * FieldsOfRow decides which fields a row has, HitsInRow collects hits from each field in that
 * order, and FindNext walks the rows from the previous hit and goes round the list once.
 * CharacterRuns cuts a body into runs of plain characters, so FindInBody matches only character
 * text but reports positions in the body, where ReplaceInBody splices. A replacement copies the
 * message, changes its texts and writes it back through ReplaceByNumber.
 */
#include "messages/msgfindreplace.h"

#include <algorithm>

#include "messages/bzmsglist.h"
#include "tags/tagdatabase.h"

namespace {

bool IsWordCharacter(QChar character)
{
    return character.isLetterOrNumber() || character == QLatin1Char('_');
}

// A run of plain characters of a body: where it starts and its characters.
struct CharacterRun {
    qsizetype start = 0;
    QString text;
};

// Consecutive Character items join one run and any other item closes it, so a command between two
// words splits them and no match can span it. A run's start is the body position of its first
// item.
std::vector<CharacterRun> CharacterRuns(const TextBody& body)
{
    std::vector<CharacterRun> runs;
    bool open = false;
    for (const BodyItem& item : SplitBody(body)) {
        if (item.kind != BodyItem::Character) {
            open = false;
            continue;
        }
        if (!open)
            runs.push_back({item.position, QString()});
        runs.back().text += QChar(char16_t(item.value));
        open = true;
    }
    return runs;
}

// Only the two text fields have a body; null sends HitsInRow to the number or tag name instead.
const CBZMsgProp* TextOf(const CBZMsg& message, MsgFindField field)
{
    if (field == MsgFindField::ActiveText)
        return &message.activeText;
    if (field == MsgFindField::InactiveText)
        return &message.inactiveText;
    return nullptr;
}

}  // namespace

std::vector<BodyMatch> CMsgFindReplace::FindInText(const QString& text, const MsgFindOptions& options)
{
    std::vector<BodyMatch> matches;
    const qsizetype length = options.findText.size();
    if (length == 0)
        return matches;
    const Qt::CaseSensitivity sensitivity = options.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // After a kept match the search resumes past its end, so matches never overlap: "aa" in "aaa"
    // is found once, at 0. A rejected whole-word candidate resumes one character on, so a later
    // overlapping candidate can still match.
    qsizetype from = 0;
    while (true) {
        const qsizetype at = text.indexOf(options.findText, from, sensitivity);
        if (at < 0)
            break;
        // A word edge is the start or end of the text, or a neighbour that is not a letter, digit
        // or underscore: whole-word "cat" matches in "a cat." but not in "cats" or "cat_1".
        const bool wordStart = at == 0 || !IsWordCharacter(text[at - 1]);
        const bool wordEnd = at + length == text.size() || !IsWordCharacter(text[at + length]);
        if (options.wholeWord && !(wordStart && wordEnd)) {
            from = at + 1;
            continue;
        }
        matches.push_back({at, length});
        from = at + length;
    }
    return matches;
}

std::vector<BodyMatch> CMsgFindReplace::FindInBody(const TextBody& body, const MsgFindOptions& options)
{
    std::vector<BodyMatch> matches;
    for (const CharacterRun& run : CharacterRuns(body))
        for (const BodyMatch& match : FindInText(run.text, options))
            matches.push_back({run.start + match.start, match.length});
    return matches;
}

// Each step copies the bytes from the end of the previous match up to this match, then the
// replacement. Replacing [2,3) and [5,6) of "abcdefg" with "XY" gives "ab" + "XY" + "de" + "XY" +
// "g".
TextBody CMsgFindReplace::ReplaceInBody(const TextBody& body, const std::vector<BodyMatch>& matches,
                                        const QByteArray& replacement)
{
    TextBody result;
    qsizetype copied = 0;
    for (const BodyMatch& match : matches) {
        result += body.mid(copied, match.start - copied);
        result += replacement;
        copied = match.start + match.length;
    }
    result += body.mid(copied);
    return result;
}

bool CMsgFindReplace::IsStorableReplaceText(const QString& replacement)
{
    for (const QChar character : replacement) {
        const char16_t code = character.unicode();
        // Every character must fit in one Latin-1 byte at or above 0x20 and must differ from
        // kReservedPosition and kLineEnd, because the replacement goes into the body as toLatin1
        // bytes.
        if (code < 0x20 || code > 0xFF || code == kReservedPosition || code == kLineEnd)
            return false;
    }
    return true;
}

std::vector<MsgFindField> CMsgFindReplace::FieldsOfRow(int index) const
{
    if (m_powerUp)
        return {MsgFindField::Number, MsgFindField::ActiveText};
    std::vector<MsgFindField> fields{MsgFindField::Number, MsgFindField::TagName, MsgFindField::ActiveText};
    // The list shows no inactive text where the message has none.
    if (m_list.At(index).allowInactiveText)
        fields.push_back(MsgFindField::InactiveText);
    return fields;
}

std::vector<MsgFindHit> CMsgFindReplace::HitsInRow(int index, const MsgFindOptions& options) const
{
    std::vector<MsgFindHit> hits;
    const CBZMsg& message = m_list.At(index);
    for (const MsgFindField field : FieldsOfRow(index)) {
        std::vector<BodyMatch> matches;
        if (const CBZMsgProp* text = TextOf(message, field)) {
            matches = FindInBody(text->Text(), options);
        } else if (field == MsgFindField::Number) {
            matches = FindInText(message.NumberText(), options);
        } else if (const CTagList* tag = m_tags.FindTagByIndex(message.triggerTag)) {
            matches = FindInText(tag->name, options);
        }
        for (const BodyMatch& match : matches)
            hits.push_back({index, field, match.start, match.length});
    }
    return hits;
}

std::optional<MsgFindHit> CMsgFindReplace::FindNext(const MsgFindOptions& options,
                                                    const std::optional<MsgFindHit>& after) const
{
    const int count = m_list.Count();
    if (count == 0 || options.findText.isEmpty())
        return std::nullopt;
    // A hit whose row is past the list, as after rows were deleted, counts as no hit, and the
    // search starts at row 0.
    const bool resume = after && after->index >= 0 && after->index < count;
    const int first = resume ? after->index : 0;
    if (resume) {
        for (const MsgFindHit& hit : HitsInRow(first, options))
            if (hit > *after)
                return hit;
    }
    // The modulo wraps the rows after the start row round to the top. When resuming, the start row
    // is skipped here and checked last.
    for (int step = resume ? 1 : 0; step < count; ++step) {
        const std::vector<MsgFindHit> hits = HitsInRow((first + step) % count, options);
        if (!hits.empty())
            return hits.front();
    }
    // Round to the row it started from: hits at or before `after`.
    if (resume) {
        const std::vector<MsgFindHit> hits = HitsInRow(first, options);
        if (!hits.empty())
            return hits.front();
    }
    return std::nullopt;
}

MsgReplaceOutcome CMsgFindReplace::Replace(const MsgFindHit& hit, const MsgFindOptions& options,
                                           const QString& replacement)
{
    if (hit.field != MsgFindField::ActiveText && hit.field != MsgFindField::InactiveText)
        return MsgReplaceOutcome::NotAText;
    if (!IsStorableReplaceText(replacement))
        return MsgReplaceOutcome::UnstorableText;
    if (hit.index < 0 || hit.index >= m_list.Count())
        return MsgReplaceOutcome::NoLongerMatches;
    const std::vector<MsgFindHit> hits = HitsInRow(hit.index, options);
    if (std::find(hits.begin(), hits.end(), hit) == hits.end())
        return MsgReplaceOutcome::NoLongerMatches;

    // The hit was found again first, so a stale position never splices bytes. The message is then
    // copied, changed and written back whole.
    CBZMsg message = m_list.At(hit.index);
    CBZMsgProp& text = hit.field == MsgFindField::ActiveText ? message.activeText : message.inactiveText;
    const TextBody body = ReplaceInBody(text.Text(), {{hit.start, hit.length}}, replacement.toLatin1());
    if (body.size() > kMaxBodyBytes)
        return MsgReplaceOutcome::TooLong;
    text.SetText(body);
    m_list.ReplaceByNumber(message);
    return MsgReplaceOutcome::Replaced;
}

MsgReplaceAllResult CMsgFindReplace::ReplaceAll(const MsgFindOptions& options, const QString& replacement)
{
    MsgReplaceAllResult result;
    if (options.findText.isEmpty() || !IsStorableReplaceText(replacement))
        return result;
    const QByteArray bytes = replacement.toLatin1();
    // The matches of a text block are replaced in one splice. A block that would grow too long is
    // counted and left unchanged while the other block can still change. The message is written
    // back only when some block changed.
    for (int index = 0; index < m_list.Count(); ++index) {
        CBZMsg message = m_list.At(index);
        bool changed = false;
        for (const MsgFindField field : FieldsOfRow(index)) {
            if (field != MsgFindField::ActiveText && field != MsgFindField::InactiveText)
                continue;
            CBZMsgProp& text = field == MsgFindField::ActiveText ? message.activeText : message.inactiveText;
            const std::vector<BodyMatch> matches = FindInBody(text.Text(), options);
            if (matches.empty())
                continue;
            const TextBody body = ReplaceInBody(text.Text(), matches, bytes);
            if (body.size() > kMaxBodyBytes) {
                ++result.tooLongBlocks;
                continue;
            }
            text.SetText(body);
            result.replaced += int(matches.size());
            changed = true;
        }
        if (changed)
            m_list.ReplaceByNumber(message);
    }
    return result;
}
