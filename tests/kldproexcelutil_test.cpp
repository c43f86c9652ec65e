/*
 * Tests CKLDProExcelUtil, which turns message lists into CSV files, workbooks and tab-separated
 * rows, and reads them back into a clipboard list. On import it checks each row against a tag
 * database and marquee group names. MessageFileTest builds four tags and one group, and Util picks
 * slave-number or network addressing and ordinary or power-up columns, which changes the column
 * set. Exports are compared byte for byte with rows built from OrdinaryHeader and
 * kDefaultBlockCells. Imports are checked through the report's row count, imported count and error
 * lines, and round trips must give back equal messages and cells.
 */
#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

#include "base/showmessage.h"
#include "messages/bzmsglist.h"
#include "messages/kldproexcelutil.h"
#include "messages/messagetextrows.h"
#include "platform/spreadsheetreader.h"
#include "tags/tagdatabase.h"
#include "testsupport.h"

// Failures show the texts; kept to this file so that it never clashes with another test's.
[[maybe_unused]] static void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

// Only index, name and data type are set: messages refer to a tag by its index, and rows name it.
CTagList Tag(std::uint32_t index, const char* name, TAG_DATA_TYPE type)
{
    CTagList tag;
    tag.index = index;
    tag.name = QString::fromLatin1(name);
    tag.dataType = type;
    return tag;
}

// The header row of an ordinary message file, written out from the column table.
QByteArray OrdinaryHeader(bool network)
{
    // Columns add up to 10 leading, 2 slave columns or 1 group-name column, 2 more, two blocks of
    // 15, and 2 × 4 × 7 embedded-tag columns: 100 without network addressing, 99 with it.
    QByteArray header = "Message Number,Revision Number,Monitored Tagname,Display Condition,Low Value,High value,"
                        "Message Type,Log,Print,Send Message to Slave,";
    header += network ? "Marquee or Marquee Group Name," : "Slave group number,Send unit number,";
    header += "Match frame/line settings for active/inactive message,Allow Inactive Text,";
    for (const char* prefix : {"AM", "IAM"})
        for (const char* name : {"Text", "Includes Frame Info", "3000 Frame Upper Row", "3000 Frame Lower Row",
                                 "Clear Display", "Center Message", "Blinks", "Enable Scrolling", "Scroll Upwards",
                                 "Scroll Top Line", "Scroll Bottom Line", "Scroll Left", "Scroll Line", "Scroll Rate",
                                 "Scroll Repeats"})
            header += QByteArray(prefix) + ' ' + name + ',';
    for (const char* prefix : {"Active", "InActive"})
        for (const char* tag : {"Tag1", "Tag2", "Tag3", "Tag4"})
            for (const char* name : {"Name", "ON text", "Off Text", "Display Format", "Number of Digits",
                                     "Number of fractional digits", "padding (NUM_FILL)"})
                header += QByteArray(prefix) + " Embedded " + tag + ' ' + name + ',';
    // Drops the comma after the last name before the line end.
    header.chop(1);
    return header + '\n';
}

// The fourteen property cells of a block with every property at its default.
const QByteArray kDefaultBlockCells = "YES,1,4,NO,NO,NO,NO,NO,1,4,YES,1,1,NO";

class MessageFileTest : public ::testing::Test {
protected:
    MessageFileTest()
    {
        m_tags.Append(Tag(1, "MOTOR_ON", DISCRETE));
        m_tags.Append(Tag(2, "tank_level", UNSIGNED_INT_16));
        m_tags.Append(Tag(3, "speed", SIGNED_INT_32));
        m_tags.Append(Tag(4, "label", ASCII_STRING));
        m_groups.insert(7, QStringLiteral("Line 1 Sign"));
    }

    // A new util is built for each call from the fixture's tags and groups, so each call can
    // choose its own addressing and kind.
    CKLDProExcelUtil Util(bool network = false, bool powerUp = false) const
    {
        return CKLDProExcelUtil(m_tags, m_groups, network, powerUp);
    }
    QString Path(const char* name) const { return m_test.Path(QString::fromLatin1(name)); }
    CScriptedUserInteraction& Ui() { return m_test.Ui(); }

    // Message 12: discrete trigger, formatted text with a comma, group 3 unit 17.
    static CBZMsg DiscreteMessage()
    {
        CBZMsg message;
        message.number = 12;
        message.triggerTag = 1;
        // With a discrete trigger, discreteCondition 1 is written as On; 0, as in Row below, reads
        // back as Off.
        message.discreteCondition = 1;
        message.print = true;
        message.slaveGroup = 3;
        message.unit = 17;
        message.activeText.SetText(QByteArray("\x1b\x04\x0b\x1b" "2A,B\xff\x1b\x05\x0b\x1b" "C3C"));
        return message;
    }

    // Message 40: 16-bit trigger greater than 250, tank level embedded with 4.1 digits.
    static CBZMsg NumericMessage()
    {
        CBZMsg message;
        message.number = 40;
        message.triggerTag = 2;
        message.displayCondition = COND_GREATER_THAN;
        // Limits are four bytes, lowest first, as the -100 and 10000 in RichList show. Greater
        // Than writes only the low value, so the high limit 9,9 never appears in the row.
        message.lowLimit = {250, 0, 0, 0};
        message.highLimit = {9, 9, 0, 0};
        message.type = MSG_TYPE_TIMED;
        message.marqueeGroup = 7;
        message.activeText.SetText(QByteArray("LEVEL ") + MakeNumericTagCommand(2, 0, 4, 1, 1));
        message.activeText.SetBlinks(true);
        message.inactiveText.SetText("OK");
        return message;
    }

    CTagDatabase m_tags;
    QHash<std::uint32_t, QString> m_groups;
    TestApplication m_test;
};

TEST_F(MessageFileTest, ColumnCountsFollowKindAndAddressing)
{
    struct Case {
        bool powerUp;
        bool network;
        int columns;
    };
    // Power-up files have 6 leading columns, one block of 15 and 28 embedded cells, 49 in all.
    // Network addressing removes one column in both kinds.
    for (const Case& c : {Case{false, false, 100}, Case{false, true, 99}, Case{true, false, 49}, Case{true, true, 48}}) {
        const CKLDProExcelUtil util = Util(c.network, c.powerUp);
        CBZMsg message = c.powerUp ? CBZMsg() : DiscreteMessage();
        if (c.powerUp)
            message.type = MSG_TYPE_POWER_UP;
        EXPECT_EQ(util.Codec().Headers().size(), c.columns) << c.powerUp << c.network;
        EXPECT_EQ(util.Codec().Row(message).size(), c.columns) << c.powerUp << c.network;
    }
    EXPECT_EQ(CsvLine(Util().Codec().Headers()), OrdinaryHeader(false));
    EXPECT_EQ(CsvLine(Util(true).Codec().Headers()), OrdinaryHeader(true));
}

TEST_F(MessageFileTest, CsvBytesAreTheColumnsJoinedByCommas)
{
    CBZMsgList list;
    list.Add(DiscreteMessage());
    list.Add(NumericMessage());
    const QString path = Path("out.csv");
    ASSERT_TRUE(Util().ExportCsv(list, path));

    // 28 empty cells (4 tags × 7 fields) need 27 commas between them; the comma placed in front
    // separates them from the cell before.
    const QByteArray empty28(27, ',');
    // Slave group and unit are zero-padded to 2 and 4 digits, 03 and 0017, and log and print come
    // out as NO and YES from the message's flags.
    QByteArray expected = OrdinaryHeader(false);
    // Discrete trigger: On, both limits empty; the comma of the text as '~'.
    expected += "12,0,MOTOR_ON,On,,,EVENT MESSAGE,NO,YES,YES,03,0017,YES,YES,^S2A~B<EOL>^C3C," + kDefaultBlockCells +
                ",," + kDefaultBlockCells + ',' + empty28 + ',' + empty28 + '\n';
    // Greater Than: the low value alone; the embedded tag's seven fields; blinking active text.
    expected += "40,0,tank_level,Greater Than,250,,TIMED MESSAGE,NO,NO,YES,00,0000,YES,YES,LEVEL ^<tank_level>,"
                "YES,1,4,NO,NO,YES,NO,NO,1,4,YES,1,1,NO,OK," + kDefaultBlockCells +
                ",<tank_level>,,,Unsigned Decimal,4,1,LEADING SPACES" + QByteArray(21, ',') + ',' + empty28 + '\n';
    const QByteArray written = ReadWholeFile(path);
    // Comparing sizes first gives a short failure when a column is missing or extra.
    ASSERT_EQ(written.size(), expected.size());
    EXPECT_EQ(written, expected);
    EXPECT_EQ(Ui().ShownTexts().last(), QStringLiteral("Successfully exported 2 Message(s) to %1.").arg(path));
}

TEST_F(MessageFileTest, NetworkAddressingWritesTheGroupNameAndRevisionOne)
{
    CBZMsgList list;
    list.Add(NumericMessage());
    const QString path = Path("net.csv");
    ASSERT_TRUE(Util(true).ExportCsv(list, path));
    const QList<QByteArray> lines = ReadWholeFile(path).split('\n');
    // The three pieces are the header, the one row, and the empty text after the final newline.
    ASSERT_EQ(lines.size(), 3);
    // The revision cell is 1 here, where non-network files write 0, and the group's name replaces
    // the two slave-number cells.
    EXPECT_TRUE(lines[1].startsWith("40,1,tank_level,Greater Than,250,,TIMED MESSAGE,NO,NO,YES,Line 1 Sign,YES,YES,"))
        << lines[1].constData();
    EXPECT_EQ(SplitCsvLine(lines[1]).size(), 99);
}

TEST_F(MessageFileTest, PowerUpCsvHasItsOwnColumns)
{
    CBZMsg message;
    message.type = MSG_TYPE_POWER_UP;
    message.number = 3;
    message.activeText.SetText("HELLO");
    CBZMsgList list;
    list.Add(message);
    const QString path = Path("pu.csv");
    ASSERT_TRUE(Util(false, true).ExportCsv(list, path));
    const QList<QByteArray> lines = ReadWholeFile(path).split('\n');
    EXPECT_TRUE(lines[0].startsWith("Message Number,Revision Number,Message Type,Send Message to Slave,Slave group "
                                    "number,Send unit number,AM Text,AM Includes Frame Info,"));
    EXPECT_TRUE(lines[0].endsWith("Active Embedded Tag4 padding (NUM_FILL)"));
    // A power-up row has no trigger or limit columns; the 28 commas after the block leave the 28
    // embedded-tag cells empty.
    EXPECT_EQ(lines[1], "3,0,POWER-UP MESSAGE,YES,00,0000,HELLO," + kDefaultBlockCells + QByteArray(28, ','));
}

// Rows written by hand, read into the clipboard.
class MessageImportTest : public MessageFileTest {
protected:
    // Each call rewrites in.csv and imports it into the same clipboard.
    std::optional<MessageImportReport> ImportCsvText(const QByteArray& rows, bool powerUp = false)
    {
        const QString path = Path("in.csv");
        WriteWholeFile(path, rows);
        return Util(false, powerUp).ImportCsv(path, m_clipboard);
    }

    // Rows stop after the inactive block, leaving out all 56 embedded-tag columns, and import
    // still accepts them. The trigger is Off, slave group 01, unit 0002, and inactive text is not
    // allowed.
    static QByteArray Row(const QByteArray& number, const QByteArray& type, const QByteArray& text = "HI")
    {
        return number + ",0,MOTOR_ON,Off,,," + type + ",NO,NO,YES,01,0002,YES,NO," + text + ',' + kDefaultBlockCells +
               ",," + kDefaultBlockCells + '\n';
    }

    CBZMsgList m_clipboard;
};

TEST_F(MessageImportTest, PowerUpRowIsRefusedInTheOrdinaryImportAndTheOthersCome)
{
    // A refused row counts in rows but not in imported and gets one numbered error line; the
    // lower-case "priority message" row is still accepted.
    const auto report = ImportCsvText(OrdinaryHeader(false) + Row("5", "EVENT MESSAGE") +
                                      Row("6", "POWER-UP MESSAGE") + Row("7", "priority message"));
    ASSERT_TRUE(report);
    EXPECT_EQ(report->rows, 3);
    EXPECT_EQ(report->imported, 2);
    ASSERT_EQ(report->lines.size(), 1);
    EXPECT_EQ(report->lines[0],
              "Error # 1: 6 This is a Power-Up Message Type.  You must use Import->PowerUpMessages.");
    ASSERT_EQ(m_clipboard.Count(), 2);
    const CBZMsg five = m_clipboard.GetCopyByNumber(5);
    EXPECT_EQ(five.discreteCondition, 0);
    EXPECT_EQ(five.slaveGroup, 1);
    EXPECT_EQ(five.unit, 2);
    EXPECT_FALSE(five.allowInactiveText);
    EXPECT_EQ(five.activeText.Text(), QByteArray("HI"));
    EXPECT_EQ(m_clipboard.GetCopyByNumber(7).type, MSG_TYPE_PRIORITY);
    // The report text opens with a CRLF, the counts line and another blank line, then lists the
    // error lines.
    EXPECT_EQ(Util().ImportReportText(*report, Path("in.csv"), false),
              "\r\nImported 2 of 3 Message(s).\r\n\r\n"
              "Error # 1: 6 This is a Power-Up Message Type.  You must use Import->PowerUpMessages.\n");
}

TEST_F(MessageImportTest, RepeatedNumberReplacesTheFirstWithANote)
{
    // No header row is given here, so the rows are read without one.
    const auto report = ImportCsvText(Row("9", "EVENT MESSAGE", "FIRST") + Row("9", "TIMED MESSAGE", "SECOND"));
    ASSERT_TRUE(report);
    // Both rows count as imported although the clipboard ends with one message: the second
    // replaces the first and only leaves a note.
    EXPECT_EQ(report->imported, 2);
    EXPECT_EQ(report->lines, QStringList{QStringLiteral("Msg No #9 is already there:Overwritting existing one.\n")});
    ASSERT_EQ(m_clipboard.Count(), 1);
    EXPECT_EQ(m_clipboard.GetCopyByNumber(9).activeText.Text(), QByteArray("SECOND"));
}

TEST_F(MessageImportTest, RefusedRowsNameTheirReason)
{
    struct Case {
        QByteArray row;
        QString line;
    };
    // Each row fails for one reason: an unknown type, a number above 65000, a number that is not
    // numeric, an unknown trigger tag, Equal on a discrete tag, a unit above 4095, a YES/NO cell
    // holding another word, an embedded tag missing from the database, or text over 200 bytes.
    const Case cases[] = {
        {Row("1", "MESSAGE"), QStringLiteral("Error # 1: 1 Not a valid Message Type")},
        {Row("65001", "EVENT MESSAGE"), QStringLiteral("Error # 1: 65001 Message No #65001 is not valid\n")},
        {Row("x1", "EVENT MESSAGE"), QStringLiteral("Error # 1: x1 Message No #x1 is not valid\n")},
        {QByteArray(Row("2", "EVENT MESSAGE")).replace("MOTOR_ON", "NO_SUCH"),
         QStringLiteral("Error # 1: 2 Tag details for Message #2 is not valid.\n\nReason: Tag does not exist in Tag "
                        "Database.\n")},
        {QByteArray(Row("2", "EVENT MESSAGE")).replace(",Off,", ",Equal,"),
         QStringLiteral("Error # 1: 2 Tag details for Message #2 is not valid.\n")},
        {QByteArray(Row("2", "EVENT MESSAGE")).replace(",0002,", ",4096,"),
         QStringLiteral("Error # 1: 2 ERR_MSG_PROP_05: Invalid Unit Number.\nUnit Number must be between 0 and 4095.")},
        {QByteArray(Row("2", "EVENT MESSAGE")).replace(",NO,NO,YES,01", ",MAYBE,NO,YES,01"),
         QStringLiteral("Error # 1: 2 Column \"Log\": \"MAYBE\" is not valid.\n")},
        {QByteArray(Row("2", "EVENT MESSAGE", "^<nosuch>")).replace("\n", ",<nosuch>\n"),
         QStringLiteral("Error # 1: 2 Tag details for Message #2 is not valid.\n\nReason: Tag does not exist in Tag "
                        "Database.\n")},
        {Row("2", "EVENT MESSAGE", QByteArray(201, 'A')),
         QStringLiteral("Error # 1: 2 Length of current message = 201.\nLength of message should not exceed 200 "
                        "characters including the embed commands.\n")},
    };
    for (const Case& c : cases) {
        const auto report = ImportCsvText(OrdinaryHeader(false) + c.row);
        ASSERT_TRUE(report);
        EXPECT_EQ(report->imported, 0) << c.row.constData();
        EXPECT_EQ(report->lines, QStringList{c.line}) << c.row.constData();
        // No accepted row means the clipboard stays empty after each case.
        EXPECT_EQ(m_clipboard.Count(), 0);
    }
    // 200 bytes are accepted.
    const auto report = ImportCsvText(Row("2", "EVENT MESSAGE", QByteArray(200, 'A')));
    EXPECT_EQ(report->imported, 1);
}

TEST_F(MessageImportTest, PowerUpImportRefusesOtherTypes)
{
    const QByteArray rest = ",YES,00,0000,HELLO," + kDefaultBlockCells + '\n';
    // Error numbers count the refused rows in order, so the event row is #1 and message 501 is #2;
    // only message 3 is imported.
    const auto report = ImportCsvText("3,0,POWER-UP MESSAGE" + rest + "4,0,EVENT MESSAGE" + rest + "501,0,POWER-UP MESSAGE" + rest, true);
    ASSERT_TRUE(report);
    EXPECT_EQ(report->imported, 1);
    EXPECT_EQ(report->lines, (QStringList{QStringLiteral("Error # 1: 4 Not a Power-Up Message Type"),
                                          QStringLiteral("Error # 2: 501 Message No #501 is not valid\n")}));
    EXPECT_EQ(m_clipboard.GetCopyByNumber(3).activeText.Text(), QByteArray("HELLO"));
}

TEST_F(MessageImportTest, AFileThatCannotBeReadLeavesTheClipboardEmpty)
{
    // A message is put in first so the checks show that a failed import still empties the
    // clipboard.
    m_clipboard.Add(DiscreteMessage());
    // An unreadable file gives no report and shows the "Unable to Open" text.
    EXPECT_FALSE(Util().ImportCsv(Path("missing.csv"), m_clipboard));
    EXPECT_EQ(m_clipboard.Count(), 0);
    EXPECT_EQ(Ui().ShownTexts().last(), QStringLiteral("Unable to Open %1").arg(Path("missing.csv")));

    m_clipboard.Add(DiscreteMessage());
    WriteWholeFile(Path("bad.xlsx"), "not a zip archive");
    // A workbook that is not a zip archive fails the same way and also empties the clipboard.
    EXPECT_FALSE(Util().ImportSpreadsheet(Path("bad.xlsx"), m_clipboard));
    EXPECT_EQ(m_clipboard.Count(), 0);
}

TEST_F(MessageImportTest, ExportRefusedLeavesTheEarlierFileAsItWas)
{
    CBZMsgList list;
    list.Add(DiscreteMessage());
    const QString folder = Path("readonly");
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/old.csv");
    WriteWholeFile(path, "old contents");
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
    // When the test runs as root the folder stays writable despite its permissions, so the
    // refused-export checks are skipped.
    const bool root = QFileInfo(folder).isWritable();
    if (!root) {
        EXPECT_FALSE(Util().ExportCsv(list, path));
        EXPECT_FALSE(Util().ExportSpreadsheet(list, folder + QStringLiteral("/old.xlsx")));
        EXPECT_EQ(ReadWholeFile(path), QByteArray("old contents"));
    }
    // Write permission is restored before the folder-name checks.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // A name that is a folder cannot be replaced by the file either way.
    EXPECT_FALSE(Util().ExportCsv(list, folder));
    EXPECT_FALSE(Util().ExportSpreadsheet(list, folder));
    EXPECT_TRUE(QFileInfo(folder).isDir());
}

// A list with every kind of field set, for the round trips.
CBZMsgList RichList(bool network)
{
    CBZMsgList list;
    CBZMsg discrete;
    discrete.number = 1;
    discrete.triggerTag = 1;
    discrete.discreteCondition = 0;
    discrete.log = true;
    // Slave group 15 and unit 4095 fill the non-network columns, and 4095 is the largest unit the
    // import accepts. Network addressing keeps them at 0 and uses marquee group 7 instead.
    discrete.slaveGroup = network ? 0 : 15;
    discrete.unit = network ? 0 : 4095;
    discrete.marqueeGroup = network ? 7 : 0;
    // The text mixes a plain comma, a comma inside the discrete tag's ON text, a time command, a
    // 0x07 byte, a blinking X and two 147 bytes, so each kind of content must survive the round
    // trip.
    discrete.activeText.SetText(QByteArray("A,") + MakeDiscreteTagCommand(1, "RUN,NOW", "STOP") + MakeTimeCommand(3) +
                                "\x07" + MakeBlinkCommand(true) + "X" + MakeBlinkCommand(false) + "\x93\x93");
    discrete.activeText.SetEnableScrolling(true);
    discrete.activeText.SetScrollLeft(false);
    discrete.activeText.SetScrollTopLine(2);
    discrete.activeText.SetScrollBottomLine(4);
    discrete.activeText.SetScrollRate(5);
    discrete.activeText.SetScrollRepeats(true);
    discrete.inactiveText.SetText(MakeDateCommand(0) + MakePrinterStringCommand("PRN") + MakeStringTagCommand(4));
    discrete.inactiveText.SetIncludesFrameInfo(false);
    discrete.inactiveText.SetClearDisplay(true);
    discrete.inactiveText.SetCenterMessage(true);
    list.Add(discrete);
    CBZMsg range;
    range.number = 300;
    range.triggerTag = 3;
    range.displayCondition = COND_IN_RANGE;
    range.lowLimit = {0x9C, 0xFF, 0xFF, 0xFF};  // -100
    range.highLimit = {0x10, 0x27, 0, 0};       // 10000
    range.type = MSG_TYPE_PRIORITY;
    range.matchFrameLine = false;
    range.sendToSlave = false;
    range.activeText.SetText(MakeNumericTagCommand(2, 3, 0, 0, 0) + "<" + MakeNumericTagCommand(3, 1, 6, 2, 2));
    range.activeText.SetEnableScrolling(true);
    range.activeText.SetScrollLine(3);
    range.activeText.SetFrameUpperRow(2);
    range.activeText.SetFrameLowerRow(3);
    list.Add(range);
    // The copy shares the trigger tag and both texts. The high limit is zeroed because Less Than
    // writes only the low value, and inactive text is turned off to cover that column.
    CBZMsg outside = range;
    outside.number = 65000;
    outside.displayCondition = COND_LESS_THAN;
    outside.highLimit = {};
    outside.allowInactiveText = false;
    list.Add(outside);
    return list;
}

TEST_F(MessageImportTest, CsvAndWorkbookRoundTripsGiveTheSameCells)
{
    // The clipboard is reused for every pass; each import must leave exactly the list's messages
    // in it, as the count check requires.
    for (const bool network : {false, true}) {
        for (const char* name : {"trip.csv", "trip.xlsx"}) {
            const CBZMsgList list = RichList(network);
            const QString first = Path(name);
            const QString second = Path((QByteArray("again-") + name).constData());
            ASSERT_TRUE(Util(network).Export(list, first));
            const auto report = Util(network).Import(first, m_clipboard);
            ASSERT_TRUE(report);
            EXPECT_TRUE(report->Clean()) << report->lines.join(QLatin1Char('|')).toStdString();
            ASSERT_EQ(m_clipboard.Count(), list.Count());
            for (const CBZMsg& message : list.Messages())
                EXPECT_EQ(m_clipboard.GetCopyByNumber(message.number), message) << name << message.number;
            ASSERT_TRUE(Util(network).Export(m_clipboard, second));
            // CSV exports compare as bytes; workbooks compare by the cells read back, the header
            // and three rows.
            if (QByteArray(name).endsWith(".csv")) {
                EXPECT_EQ(ReadWholeFile(second), ReadWholeFile(first));
            } else {
                std::vector<QStringList> a;
                std::vector<QStringList> b;
                ReadSpreadsheetRows(first, [&a](int, const QStringList& row) { return a.push_back(row), true; });
                ReadSpreadsheetRows(second, [&b](int, const QStringList& row) { return b.push_back(row), true; });
                ASSERT_EQ(a.size(), 4u);
                EXPECT_EQ(a, b);
            }
        }
    }
}

TEST_F(MessageImportTest, WorkbookAndCsvHoldTheSameRows)
{
    const CBZMsgList list = RichList(false);
    ASSERT_TRUE(Util().Export(list, Path("same.csv")));
    ASSERT_TRUE(Util().Export(list, Path("same.xlsx")));
    std::vector<QStringList> csv;
    for (const QByteArray& line : ReadWholeFile(Path("same.csv")).split('\n'))
        if (!line.isEmpty())
            csv.push_back(SplitCsvLine(line));
    std::vector<QStringList> sheet;
    ReadSpreadsheetRows(Path("same.xlsx"), [&sheet](int, const QStringList& row) { return sheet.push_back(row), true; });
    ASSERT_EQ(csv.size(), sheet.size());
    for (std::size_t row = 0; row < csv.size(); ++row) {
        // Sheet rows are padded with empty cells up to the CSV row's length, so empty trailing
        // cells absent from a sheet row do not count as a difference.
        QStringList padded = sheet[row];
        while (padded.size() < csv[row].size())
            padded.append(QString());
        EXPECT_EQ(padded, csv[row]) << row;
    }
}

TEST_F(MessageImportTest, OpenpyxlReadsTheWorkbook)
{
    // The test is skipped when python3 is absent or, further down, when the openpyxl module is
    // missing.
    if (!QFile::exists(QStringLiteral("/usr/bin/python3")))
        GTEST_SKIP() << "no /usr/bin/python3";
    const CBZMsgList list = RichList(false);
    const QString path = Path("py.xlsx");
    ASSERT_TRUE(Util().ExportSpreadsheet(list, path));
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import sys, openpyxl\n"
                                 "ws = openpyxl.load_workbook(sys.argv[1], read_only=True).worksheets[0]\n"
                                 "rows = [[c if c is not None else '' for c in r] for r in ws.iter_rows(values_only=True)]\n"
                                 "print(len(rows), max(len(r) for r in rows))\n"
                                 "print(rows[0][0], '|', rows[0][99], '|', rows[2][0], '|', rows[2][3], '|', rows[2][4], '|', rows[2][5])\n"),
                  path});
    // Waits up to 60 seconds. Standard error is checked only after a nonzero exit, to tell a
    // missing module apart from other failures.
    ASSERT_TRUE(python.waitForFinished(60000));
    const QString output = QString::fromUtf8(python.readAllStandardOutput());
    if (python.exitCode() != 0 && python.readAllStandardError().contains("No module named"))
        GTEST_SKIP() << "python3-openpyxl is not installed";
    EXPECT_EQ(python.exitCode(), 0);
    // The workbook must hold 4 rows of 100 columns. Row 2 is message 300, whose In Range limits
    // read back as the signed values -100 and 10000.
    EXPECT_EQ(output, QStringLiteral("4 100\nMessage Number | InActive Embedded Tag4 padding (NUM_FILL) | 300 | In Range | -100 | 10000\n"));
}

TEST_F(MessageImportTest, TabSeparatedRowsRoundTrip)
{
    const CBZMsgList list = RichList(true);
    std::vector<QStringList> rows{Util(true).Codec().Headers()};
    for (const CBZMsg& message : list.Messages())
        rows.push_back(Util(true).Codec().Row(message));
    const QString text = TabSeparatedText(rows);
    // The header and three rows each end in a newline, and 98 tabs separate the 99 network
    // columns.
    EXPECT_EQ(text.count(QLatin1Char('\n')), 4);
    EXPECT_EQ(text.section(QLatin1Char('\n'), 0, 0).count(QLatin1Char('\t')), 98);
    const MessageImportReport report = Util(true).ImportRows(SplitTabSeparatedText(text), m_clipboard);
    EXPECT_TRUE(report.Clean());
    EXPECT_EQ(report.rows, 3);
    for (const CBZMsg& message : list.Messages())
        EXPECT_EQ(m_clipboard.GetCopyByNumber(message.number), message);
    // Rows without their header, and with Windows line ends, read the same.
    const QString withoutHeader = text.section(QLatin1Char('\n'), 1).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    // section(..., 1) drops the header line, and rows without it, now ending in CRLF, still import
    // all three messages.
    EXPECT_EQ(Util(true).ImportRows(SplitTabSeparatedText(withoutHeader), m_clipboard).imported, 3);
}

TEST_F(MessageImportTest, AFileOfTheOtherAddressingIsReadByItsRevision)
{
    const CBZMsgList list = RichList(false);
    ASSERT_TRUE(Util(false).Export(list, Path("plain.csv")));
    // A non-network file read with network addressing still gives unit 4095, as its revision cell
    // 0 selects the slave-number columns.
    const auto report = Util(true).Import(Path("plain.csv"), m_clipboard);
    ASSERT_TRUE(report);
    EXPECT_TRUE(report->Clean());
    EXPECT_EQ(m_clipboard.GetCopyByNumber(1).unit, 4095);
}

TEST(MessageTextRows, CsvLinesKeepTheirColumns)
{
    // CsvLine writes '~' for a comma and a space for a newline inside a cell, so each cell stays
    // one column on one line.
    EXPECT_EQ(CsvLine({QStringLiteral("a,b"), QStringLiteral("two\nlines"), QString()}), QByteArray("a~b,two lines,\n"));
    EXPECT_EQ(SplitCsvLine("a,,b\r\n"), (QStringList{QStringLiteral("a"), QString(), QStringLiteral("b")}));
    // An empty line still yields one empty cell.
    EXPECT_EQ(SplitCsvLine(""), QStringList{QString()});
    // With the flag the bytes are read as UTF-8; without it, the single byte 0xE9 becomes the one
    // character U+00E9.
    EXPECT_EQ(SplitCsvLine("\xc3\xa9", true), QStringList{QString(QChar(0xE9))});
    EXPECT_EQ(SplitCsvLine("\xe9"), QStringList{QString(QChar(0xE9))});
}

}  // namespace
