// CSV records and the text of files as spreadsheets and PLC tools write them.
#include <QStringList>
#include <gtest/gtest.h>
#include <vector>

#include "qstringprinter.h"
#include "platform/csvrecordreader.h"

namespace {

using Records = std::vector<QStringList>;

// Next fills fields with one record and returns false at the end of the text, so a text without
// characters yields no records at all.
Records ReadAll(const QString& text, CCsvRecordReader::Options options = {})
{
    CCsvRecordReader reader(text, options);
    Records records;
    QStringList fields;
    while (reader.Next(fields))
        records.push_back(fields);
    return records;
}

// Builds a QStringList from UTF-8 literals, so that non-ASCII expected fields can be written
// inline.
QStringList L(std::initializer_list<const char*> fields)
{
    QStringList list;
    for (const char* field : fields)
        list.append(QString::fromUtf8(field));
    return list;
}

TEST(CsvRecordReaderTest, ReadsRecordsAsRealCsv)
{
    const struct {
        const char* what;
        const char* text;
        Records expected;
    } cases[] = {
        {"plain fields, LF", "a,b,c\nd,e,f\n", {L({"a", "b", "c"}), L({"d", "e", "f"})}},
        {"CR LF and a lone CR end records", "a,b\r\nc\rd", {L({"a", "b"}), L({"c"}), L({"d"})}},
        {"a quoted comma", "\"x,y\",z", {L({"x,y", "z"})}},
        {"doubled quotes", "\"say \"\"hi\"\"\",2", {L({"say \"hi\"", "2"})}},
        {"a field over two lines", "\"one\r\ntwo\",3\r\nnext", {L({"one\r\ntwo", "3"}), L({"next"})}},
        {"a quote inside an unquoted field stays", "ab\"c,d", {L({"ab\"c", "d"})}},
        {"empty fields and an empty quoted one", ",\"\",", {L({"", "", ""})}},
        {"an empty line is one empty field", "a\n\nb", {L({"a"}), L({""}), L({"b"})}},
        {"an unclosed quote runs to the end", "a,\"bc\nd", {L({"a", "bc\nd"})}},
        {"text after a closing quote joins the field", "\"ab\"cd,e", {L({"abcd", "e"})}},
        {"nothing at all", "", {}},
    };
    // A quote opens a quoted field only at the start of a field, doubled quotes inside one stand
    // for a single quote, and line ends inside quotes stay in the field.
    for (const auto& c : cases)
        EXPECT_EQ(ReadAll(QString::fromUtf8(c.text)), c.expected) << c.what;
}

TEST(CsvRecordReaderTest, CountsLinesOfRecordsThatSpanLines)
{
    CCsvRecordReader reader(QStringLiteral("h\r\n\"a\r\nb\",c\r\nd\re\n"));
    QStringList fields;
    std::vector<int> lines;
    while (reader.Next(fields))
        lines.push_back(reader.LineNumber());
    EXPECT_EQ(lines, (std::vector<int>{1, 2, 4, 5}));
}

TEST(CsvRecordReaderTest, DollarEscapesKeepAQuoteInsideTheField)
{
    // Logix writes "$" as "$$" and a quote in a description as "$Q" or "$\"".
    const Records expected = {L({"TAG", "Tank $\"A$\" level, $$5", "DINT"})};
    // The options are the separator and whether '$' escapes apply; with escapes on, "$\"" does not
    // close the field, and the escape sequences are kept in the field exactly as written.
    EXPECT_EQ(ReadAll(QStringLiteral("TAG,\"Tank $\"A$\" level, $$5\",DINT"), {u',', true}), expected);
    // Without the escapes the same text splits elsewhere.
    EXPECT_NE(ReadAll(QStringLiteral("TAG,\"Tank $\"A$\" level, $$5\",DINT")), expected);
    // With a tab separator, spaces and commas are ordinary characters, and a tab inside quotes
    // stays in the field.
    EXPECT_EQ(ReadAll(QStringLiteral("a\tb c\t\"d\te\""), {u'\t', false}), (Records{L({"a", "b c", "d\te"})}));
}

TEST(CsvRecordReaderTest, DecodesTheEncodingsFilesComeIn)
{
    const QString text = QStringLiteral("Name,Grüße\r\n");
    // fromRawData does not copy, so these bytes point into text's buffer, which stays alive for
    // the whole test.
    const QByteArray utf16le = QByteArray::fromRawData(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    QByteArray utf16be;
    for (const QChar c : text)
        utf16be.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xff));
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"UTF-8", text.toUtf8()},
        {"UTF-8 with its mark", "\xEF\xBB\xBF" + text.toUtf8()},
        {"UTF-16 LE with its mark", "\xFF\xFE" + utf16le},
        {"UTF-16 BE with its mark", "\xFE\xFF" + utf16be},
        {"UTF-16 LE without a mark", utf16le},
        {"Latin-1 from an older tool", text.toLatin1()},
    };
    // The byte order mark decides the encoding when there is one; unmarked UTF-16 LE is also
    // recognised, and bytes that are not valid UTF-8 are read as Latin-1.
    for (const auto& c : cases)
        EXPECT_EQ(DecodeTextFile(c.bytes), text) << c.what;
    EXPECT_EQ(DecodeTextFile(QByteArray()), QString());
    // A byte order mark with nothing after it decodes to an empty string.
    EXPECT_EQ(DecodeTextFile(QByteArray("\xFF\xFE", 2)), QString());
}

TEST(CsvRecordReaderTest, QuotesFieldsAsCsvWants)
{
    // An empty field stays unquoted, while any other field is wrapped in quotes with its inner
    // quotes doubled.
    EXPECT_EQ(QuoteCsvField(QString()), QString());
    EXPECT_EQ(QuoteCsvField(QStringLiteral("a")), QStringLiteral("\"a\""));
    EXPECT_EQ(QuoteCsvField(QStringLiteral("say \"hi\", ok")), QStringLiteral("\"say \"\"hi\"\", ok\""));
    // A record counts as blank when every field is empty or only spaces.
    EXPECT_TRUE(IsBlankRecord({QString(), QStringLiteral("  ")}));
    EXPECT_FALSE(IsBlankRecord({QString(), QStringLiteral("x")}));
}

}  // namespace
