/*
 * Checks the spreadsheet reader and the workbook writer end to end. Small workbook and
 * OpenDocument archives are built by hand with libzip and passed to ReadSpreadsheetRows through a
 * sink that keeps every row. The kept rows and the returned status are then compared with what
 * each case expects. Workbook layouts vary relationship targets and part names, so the reader has
 * to find the first sheet and the shared strings through the relationships part. Writer tests read
 * CXlsxWorkbookWriter output back both here and with openpyxl, and check that nothing reaches the
 * destination path unless Commit succeeds.
 */
#include <zip.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>
#include <utility>
#include <vector>

#include "platform/spreadsheetreader.h"
#include "platform/xlsxreader.h"
#include "platform/xlsxworkbookwriter.h"

namespace {

using Rows = std::vector<std::pair<int, QStringList>>;

// Packs hand-written parts into an archive, as a spreadsheet program would.
void WriteArchive(const QString& path, const std::map<QString, QByteArray>& parts)
{
    int error = 0;
    // ZIP_TRUNCATE makes a reused path start as an empty archive, so a loop that rewrites the same
    // file never keeps parts from an earlier pass; error receives the libzip code if opening
    // fails.
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    // An ASSERT inside this void helper returns only from the helper, not from the calling test.
    ASSERT_NE(archive, nullptr);
    for (const auto& [name, bytes] : parts) {
        // The parts outlive the closing, which reads them.
        zip_source_t* source = zip_source_buffer(archive, bytes.constData(), zip_uint64_t(bytes.size()), 0);
        // On success zip_file_add takes ownership of the source, so the source is not freed here;
        // only a non-negative entry index is required.
        ASSERT_GE(zip_file_add(archive, name.toUtf8().constData(), source, ZIP_FL_OVERWRITE), 0);
    }
    // libzip writes the archive at zip_close, reading each buffer at that point, so a non-zero
    // result means the file on disk cannot be relied on.
    ASSERT_EQ(zip_close(archive), 0);
}

// Collects every row with its row number, in the order the sink receives them, and passes the
// status back through status; the sink always returns true, so reading never stops early.
Rows ReadAll(const QString& path, SpreadsheetReadStatus* status)
{
    Rows rows;
    *status = ReadSpreadsheetRows(path, [&rows](int number, const QStringList& cells) {
        rows.emplace_back(number, cells);
        return true;
    });
    return rows;
}

// Lists two sheets whose files are named only through relationship ids, rId7 for Messages and rId8
// for Other; the tests expect the rows of Messages, the first sheet listed.
const QByteArray kWorkbook = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">
<sheets><sheet name="Messages" sheetId="1" r:id="rId7"/><sheet name="Other" sheetId="2" r:id="rId8"/></sheets></workbook>)";

// The sheet2 relationship comes first, ahead of rId7. A reader that took the first worksheet
// relationship instead of resolving rId7 would therefore return kOtherSheet's row.
QByteArray Relationships(const char* sheetTarget, const char* stringsTarget)
{
    return QByteArray(R"(<?xml version="1.0" encoding="UTF-8"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId8" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet2.xml"/>
<Relationship Id="rId7" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target=")")
           + sheetTarget + R"("/>
<Relationship Id="rId9" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target=")"
           + stringsTarget + R"("/></Relationships>)";
}

// Index 1 is rich text whose runs join to 'Tank level, high', while its phonetic rPh text is
// expected to be dropped; index 2 decodes a character reference and an entity to 'café & more'.
const QByteArray kSharedStrings = R"(<?xml version="1.0" encoding="UTF-8"?>
<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" count="3" uniqueCount="3">
<si><t>Message Number</t></si>
<si><r><rPr><b/></rPr><t>Tank </t></r><r><t xml:space="preserve">level, high</t></r><rPh sb="0" eb="1"><t>IGNORED</t></rPh></si>
<si><t>caf&#233; &amp; more</t></si></sst>)";

// Shared strings, an inline string, numbers, a truth value, a formula's
// cached string, gaps in rows and columns, and cells without references.
const QByteArray kSheet = R"(<?xml version="1.0" encoding="UTF-8"?>
<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>
<row r="1"><c r="A1" t="s"><v>0</v></c><c r="C1" t="s"><v>1</v></c></row>
<row r="2"><c r="A2"><v>12</v></c><c r="B2" t="inlineStr"><is><t>On</t></is></c><c r="D2" t="b"><v>1</v></c></row>
<row r="3"><c r="A3" s="1"/></row>
<row r="5"><c r="B5"><v>0.30000000000000004</v></c><c t="s"><v>2</v></c><c t="str"><f>A1</f><v>x,y</v></c></row>
<row><c r="AA6" t="inlineStr"><is><r><t>run</t></r><r><t>s</t></r></is></c></row>
</sheetData></worksheet>)";

// Any of this text showing up in a result means the wrong sheet was read.
const QByteArray kOtherSheet = R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>
<row r="1"><c r="A1" t="inlineStr"><is><t>wrong sheet</t></is></c></row></sheetData></worksheet>)";

// Decodes each literal as UTF-8 so expectations can hold non-ASCII text such as 'café'.
QStringList Cells(std::initializer_list<const char*> texts)
{
    QStringList cells;
    for (const char* text : texts)
        cells.append(QString::fromUtf8(text));
    return cells;
}

// Expected rows for kSheet. Row 3 holds only an empty styled cell and row 4 is absent, so neither
// is reported, and gaps inside a row become empty strings. In row 5 the cell without r takes the
// column after B5, which is C. The row without r is numbered 6, one after row 5.
// 0.30000000000000004 is expected as 0.3, and boolean 1 as TRUE.
Rows ExpectedWorkbookRows()
{
    // AA is column index 26, so this row needs 27 entries, the first 26 of them empty.
    QStringList row6(27);
    row6[26] = QStringLiteral("runs");
    return {
        {1, Cells({"Message Number", "", "Tank level, high"})},
        {2, Cells({"12", "On", "", "TRUE"})},
        {5, Cells({"", "0.3", "café & more", "x,y"})},
        {6, row6},
    };
}

// Each test gets a fresh temporary directory, which QTemporaryDir deletes with the fixture; Path
// names files inside it.
class SpreadsheetReaderTest : public ::testing::Test {
protected:
    QString Path(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }
    QTemporaryDir m_dir;
};

TEST_F(SpreadsheetReaderTest, ReadsTheFirstSheetOfAWorkbookWhateverItsRelationshipsLookLike)
{
    // sheetEntry and stringsEntry are the archive names the targets must resolve to. Relative
    // targets resolve against xl/, so '../xl/strings.xml' becomes 'xl/strings.xml'; targets
    // beginning with a slash resolve from the archive root.
    const struct {
        const char* what;
        const char* sheetTarget;
        const char* stringsTarget;
        const char* sheetEntry;
        const char* stringsEntry;
    } layouts[] = {
        {"relative targets, as Excel writes", "worksheets/sheet1.xml", "sharedStrings.xml", "xl/worksheets/sheet1.xml",
         "xl/sharedStrings.xml"},
        {"absolute targets, as openpyxl writes", "/xl/worksheets/sheet1.xml", "/xl/sharedStrings.xml",
         "xl/worksheets/sheet1.xml", "xl/sharedStrings.xml"},
        {"other part names", "sheets/first.xml", "../xl/strings.xml", "xl/sheets/first.xml", "xl/strings.xml"},
    };
    for (const auto& layout : layouts) {
        const QString path = Path("book.xlsx");
        WriteArchive(path, {{QStringLiteral("xl/workbook.xml"), kWorkbook},
                            {QStringLiteral("xl/_rels/workbook.xml.rels"),
                             Relationships(layout.sheetTarget, layout.stringsTarget)},
                            {QString::fromLatin1(layout.sheetEntry), kSheet},
                            {QStringLiteral("xl/worksheets/sheet2.xml"), kOtherSheet},
                            {QString::fromLatin1(layout.stringsEntry), kSharedStrings}});
        SpreadsheetReadStatus status;
        // The layout's description is added to the failure message so the failing pass can be
        // identified.
        EXPECT_EQ(ReadAll(path, &status), ExpectedWorkbookRows()) << layout.what;
        EXPECT_EQ(status, SpreadsheetReadStatus::Read) << layout.what;
    }
}

TEST_F(SpreadsheetReaderTest, RefusesWhatIsNotAWholeSpreadsheet)
{
    const QString path = Path("bad.xlsx");
    // A complete workbook; each case below changes or removes exactly one of its parts.
    const std::map<QString, QByteArray> good = {
        {QStringLiteral("xl/workbook.xml"), kWorkbook},
        {QStringLiteral("xl/_rels/workbook.xml.rels"), Relationships("worksheets/sheet1.xml", "sharedStrings.xml")},
        {QStringLiteral("xl/worksheets/sheet1.xml"), kSheet},
        {QStringLiteral("xl/sharedStrings.xml"), kSharedStrings}};
    // Both helpers copy good, so a change made for one case never carries into the next.
    const auto with = [&good](const char* entry, QByteArray bytes) {
        auto parts = good;
        parts[QString::fromLatin1(entry)] = std::move(bytes);
        return parts;
    };
    const auto without = [&good](const char* entry) {
        auto parts = good;
        parts.erase(QString::fromLatin1(entry));
        return parts;
    };
    // Half of kSheet leaves the XML unclosed. Shared index 3 is past the three strings, 0 to 2.
    // ZZZZ is past the format's last column, XFD. Without workbook.xml the archive counts as
    // NotSpreadsheet rather than Damaged.
    const struct {
        const char* what;
        std::map<QString, QByteArray> parts;
        SpreadsheetReadStatus expected;
    } cases[] = {
        {"sheet cut off", with("xl/worksheets/sheet1.xml", kSheet.left(kSheet.size() / 2)),
         SpreadsheetReadStatus::Damaged},
        {"shared string out of range",
         with("xl/worksheets/sheet1.xml",
              R"(<worksheet><sheetData><row r="1"><c r="A1" t="s"><v>3</v></c></row></sheetData></worksheet>)"),
         SpreadsheetReadStatus::Damaged},
        {"column beyond the format", with("xl/worksheets/sheet1.xml", R"(<worksheet><sheetData><row r="1"><c r="ZZZZ1"><v>1</v></c></row></sheetData></worksheet>)"),
         SpreadsheetReadStatus::Damaged},
        {"sheet part missing", without("xl/worksheets/sheet1.xml"), SpreadsheetReadStatus::Damaged},
        {"not a workbook at all", {{QStringLiteral("readme.txt"), "hello"}}, SpreadsheetReadStatus::NotSpreadsheet},
    };
    for (const auto& c : cases) {
        WriteArchive(path, c.parts);
        SpreadsheetReadStatus status;
        ReadAll(path, &status);
        EXPECT_EQ(status, c.expected) << c.what;
    }

    // A text file named .xlsx is not a zip archive, so it is expected to give CannotOpen, the same
    // as a path that does not exist, rather than NotSpreadsheet.
    QFile text(Path("plain.xlsx"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("Message Number,Revision Number\n");
    text.close();
    SpreadsheetReadStatus status;
    ReadAll(text.fileName(), &status);
    EXPECT_EQ(status, SpreadsheetReadStatus::CannotOpen);
    ReadAll(Path("missing.xlsx"), &status);
    EXPECT_EQ(status, SpreadsheetReadStatus::CannotOpen);
}

TEST_F(SpreadsheetReaderTest, TheSinkCanStopTheReading)
{
    const QString path = Path("book.xlsx");
    WriteArchive(path, {{QStringLiteral("xl/workbook.xml"), kWorkbook},
                        {QStringLiteral("xl/_rels/workbook.xml.rels"), Relationships("worksheets/sheet1.xml", "sharedStrings.xml")},
                        {QStringLiteral("xl/worksheets/sheet1.xml"), kSheet},
                        {QStringLiteral("xl/sharedStrings.xml"), kSharedStrings}});
    int seen = 0;
    // The sink returns true for the first row (seen becomes 1) and false for the second (seen
    // becomes 2). Exactly two rows arrive, and stopping early still reports Read.
    EXPECT_EQ(ReadSpreadsheetRows(path, [&seen](int, const QStringList&) { return ++seen < 2; }),
              SpreadsheetReadStatus::Read);
    EXPECT_EQ(seen, 2);
}

// Letters count in base 26 without a zero digit, less one. CV is 3*26+22 = 100, so 99; XFD is
// 24*676+6*26+4 = 16384, so 16383, the last column. XFE and a reference with no letters give -1.
TEST(XlsxColumnOfReference, CountsLettersAsTheFormatDoes)
{
    EXPECT_EQ(XlsxColumnOfReference(u"A1"), 0);
    EXPECT_EQ(XlsxColumnOfReference(u"Z9"), 25);
    EXPECT_EQ(XlsxColumnOfReference(u"AA10"), 26);
    EXPECT_EQ(XlsxColumnOfReference(u"CV2"), 99);
    EXPECT_EQ(XlsxColumnOfReference(u"XFD1"), 16383);
    EXPECT_EQ(XlsxColumnOfReference(u"XFE1"), -1);
    EXPECT_EQ(XlsxColumnOfReference(u"12"), -1);
}

// Repeated rows and cells, coded spaces, a comment, typed values, and the
// format's habit of "repeating" empty cells to the sheet's edge.
TEST_F(SpreadsheetReaderTest, ReadsTheFirstTableOfAnOpenDocumentSpreadsheet)
{
    // Row 1 repeats 'x' twice and pads 16381 empty cells, reaching 16384 columns. The second row
    // element stands for rows 2 and 3. Then come 1048570 empty rows, so the last row is
    // 1+2+1048570+1 = 1048574. Empty trailing cells and empty rows are not reported.
    const QByteArray content = R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document-content xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0">
<office:body><office:spreadsheet><table:table table:name="Tags">
<table:table-row><table:table-cell office:value-type="string"><text:p>Tag Name</text:p></table:table-cell><table:table-cell table:number-columns-repeated="2" office:value-type="string"><text:p>x</text:p></table:table-cell><table:table-cell table:number-columns-repeated="16381"/></table:table-row>
<table:table-row table:number-rows-repeated="2"><table:table-cell office:value-type="float" office:value="1.5"><text:p>1.50</text:p></table:table-cell><table:table-cell/><table:table-cell office:value-type="boolean" office:boolean-value="true"><text:p>TRUE</text:p></table:table-cell></table:table-row>
<table:table-row table:number-rows-repeated="1048570"><table:table-cell table:number-columns-repeated="16384"/></table:table-row>
<table:table-row><table:table-cell office:value-type="string"><office:annotation><text:p>a note</text:p></office:annotation><text:p>a<text:s text:c="3"/>b<text:tab/>c</text:p><text:p><text:span>second</text:span> line</text:p></table:table-cell></table:table-row>
</table:table><table:table table:name="Second"><table:table-row><table:table-cell office:value-type="string"><text:p>not read</text:p></table:table-cell></table:table-row></table:table>
</office:spreadsheet></office:body></office:document-content>)";
    const QString path = Path("sheet.ods");
    WriteArchive(path, {{QStringLiteral("mimetype"), "application/vnd.oasis.opendocument.spreadsheet"},
                        {QStringLiteral("content.xml"), content}});
    SpreadsheetReadStatus status;
    const Rows rows = ReadAll(path, &status);
    EXPECT_EQ(status, SpreadsheetReadStatus::Read);
    // The float is expected from office:value as 1.5, not its shown text 1.50. The annotation is
    // skipped, text:s with c=3 gives three spaces, text:tab gives a tab, and paragraphs join with
    // a newline.
    const Rows expected = {
        {1, Cells({"Tag Name", "x", "x"})},
        {2, Cells({"1.5", "", "TRUE"})},
        {3, Cells({"1.5", "", "TRUE"})},
        {1048574, Cells({"a   b\tc\nsecond line"})},
    };
    EXPECT_EQ(rows, expected);
}

QString OpenPyXl()
{
    // Debian's own interpreter has the package even where a version manager's comes first.
    return QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                              : QStandardPaths::findExecutable(QStringLiteral("python3"));
}

TEST_F(SpreadsheetReaderTest, AWrittenWorkbookReadsBackHereAndInAnIndependentReader)
{
    // Row 2 ends in an empty cell and row 3 starts with three of them, so empty cells are tested
    // at both ends; row 2 also carries characters XML must escape.
    const std::vector<QStringList> rows = {
        Cells({"Message Number", "AM Text", "Low Value"}),
        Cells({"00012", "Tank~level, <high> & \"hot\"", ""}),
        Cells({"", "", "", "café"}),
        Cells({"3"}),
    };
    const QString path = Path("written.xlsx");
    CXlsxWorkbookWriter writer(path);
    ASSERT_TRUE(writer.Open(QStringLiteral("Messages")));
    for (const QStringList& row : rows)
        ASSERT_TRUE(writer.AppendRow(row)) << writer.Error().toStdString();
    EXPECT_FALSE(QFile::exists(path)) << "nothing appears before the commit";
    ASSERT_TRUE(writer.Commit()) << writer.Error().toStdString();
    // Hidden files are listed too, so any temporary file used while writing must be gone after the
    // commit.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("written.xlsx")});

    SpreadsheetReadStatus status;
    const Rows read = ReadAll(path, &status);
    ASSERT_EQ(status, SpreadsheetReadStatus::Read);
    // Reading back drops row 2's trailing empty cell but keeps row 3's leading ones, so only row 2
    // differs from what was written.
    const Rows expected = {{1, rows[0]}, {2, Cells({"00012", "Tank~level, <high> & \"hot\""})}, {3, rows[2]}, {4, rows[3]}};
    EXPECT_EQ(read, expected);

    QProcess python;
    python.start(OpenPyXl(), {QStringLiteral("-c"), QStringLiteral(R"(
import sys, openpyxl
sheet = openpyxl.load_workbook(sys.argv[1]).active
print(sheet.title)
for row in sheet.iter_rows(values_only=True):
    print("|".join("" if v is None else str(v) for v in row))
)"), path});
    // A missing openpyxl module appears as a non-zero exit code, with the interpreter's error in
    // the failure message.
    ASSERT_TRUE(python.waitForFinished(60000));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    // openpyxl pads every row to four columns because row 3 is the widest, and prints None as
    // empty; '00012' keeping its zeros shows it was stored as text.
    EXPECT_EQ(QString::fromUtf8(python.readAllStandardOutput()),
              QStringLiteral("Messages\nMessage Number|AM Text|Low Value|\n00012|Tank~level, <high> & \"hot\"||\n|||café\n3|||\n"));
}

TEST_F(SpreadsheetReaderTest, AFailedWriteLeavesTheEarlierFileAsItWas)
{
    const QString path = Path("kept.xlsx");
    QFile earlier(path);
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("earlier");
    earlier.close();
    {
        CXlsxWorkbookWriter writer(path);
        ASSERT_TRUE(writer.Open(QStringLiteral("Tags")));
        EXPECT_TRUE(writer.AppendRow(Cells({"a"})));
        // AppendRow refuses a 40000-character cell, and the following Commit is expected to fail
        // as well.
        EXPECT_FALSE(writer.AppendRow({QString(40000, QLatin1Char('x'))})) << "a cell too long for the format";
        EXPECT_FALSE(writer.Commit());
    }
    {
        // This writer is destroyed without Commit, which must also leave the earlier file
        // untouched and no leftover files.
        CXlsxWorkbookWriter abandoned(path);
        ASSERT_TRUE(abandoned.Open(QStringLiteral("Tags")));
        EXPECT_TRUE(abandoned.AppendRow(Cells({"a"})));
    }
    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    EXPECT_EQ(earlier.readAll(), QByteArray("earlier"));
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("kept.xlsx")});

    // Open fails when the parent folder does not exist and leaves a non-empty message in Error.
    CXlsxWorkbookWriter nowhere(Path("no/such/folder/book.xlsx"));
    EXPECT_FALSE(nowhere.Open(QStringLiteral("Tags")));
    EXPECT_FALSE(nowhere.Error().isEmpty());
}

}  // namespace
