#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "print/corvelmarqueeprintutil.h"
#include "testsupport.h"
#include "ui/project/klprint.h"

namespace {

// ---- Range rules ---------------------------------------------------------

PrintChoices MessageRange(int from, int to)
{
    PrintChoices choices;
    choices.allMessages = false;
    choices.messageRange = {from, to};
    return choices;
}

PrintChoices PowerUpRange(int from, int to)
{
    PrintChoices choices;
    choices.printMessages = false;
    choices.printPowerUpMessages = true;
    choices.allPowerUpMessages = false;
    choices.powerUpRange = {from, to};
    return choices;
}

struct RangeCase {
    const char* name;
    PrintChoices choices;
    int messages;
    int powerUps;
    PrintRangeField expected;
};

TEST(PrintChoicesTest, RangeFieldsAreCheckedAgainstTheirLists)
{
    PrintChoices allWithNonsense = MessageRange(0, 0);
    allWithNonsense.allMessages = true;
    PrintChoices unchosenWithNonsense = PowerUpRange(7, 2);
    unchosenWithNonsense.printPowerUpMessages = false;
    PrintChoices bothFaulty = MessageRange(0, 1);
    bothFaulty.printPowerUpMessages = true;
    bothFaulty.allPowerUpMessages = false;
    bothFaulty.powerUpRange = {9, 9};
    const RangeCase cases[] = {
        {"message From 0 is refused", MessageRange(0, 5), 10, 0, PrintRangeField::MessageFrom},
        {"whole message list", MessageRange(1, 10), 10, 0, PrintRangeField::None},
        {"message From past the list", MessageRange(11, 11), 10, 0, PrintRangeField::MessageFrom},
        {"message To before From", MessageRange(5, 4), 10, 0, PrintRangeField::MessageTo},
        {"message To past the list", MessageRange(5, 11), 10, 0, PrintRangeField::MessageTo},
        {"message range of an empty list", MessageRange(1, 1), 0, 0, PrintRangeField::MessageFrom},
        {"power-up From 0 is accepted", PowerUpRange(0, 3), 0, 3, PrintRangeField::None},
        {"power-up 0-0 of an empty list", PowerUpRange(0, 0), 0, 0, PrintRangeField::None},
        {"power-up From past the list", PowerUpRange(4, 4), 0, 3, PrintRangeField::PowerUpFrom},
        {"power-up From below 0", PowerUpRange(-1, 3), 0, 3, PrintRangeField::PowerUpFrom},
        {"power-up To past the list", PowerUpRange(1, 4), 0, 3, PrintRangeField::PowerUpTo},
        {"power-up To before From", PowerUpRange(3, 2), 0, 3, PrintRangeField::PowerUpTo},
        {"All Messages ignores the range", allWithNonsense, 10, 0, PrintRangeField::None},
        {"an unchosen section ignores its range", unchosenWithNonsense, 10, 3, PrintRangeField::None},
        {"the messages' field comes first", bothFaulty, 10, 3, PrintRangeField::MessageFrom},
    };
    for (const RangeCase& test : cases)
        EXPECT_EQ(FirstFaultyRangeField(test.choices, test.messages, test.powerUps), test.expected) << test.name;
}

TEST(PrintChoicesTest, SpansCountFromOneAndAPowerUpFromOfZeroMeansTheFirst)
{
    EXPECT_EQ(MessageSpan(MessageRange(2, 3), 10).first, 1);
    EXPECT_EQ(MessageSpan(MessageRange(2, 3), 10).end, 3);
    EXPECT_EQ(PowerUpSpan(PowerUpRange(0, 2), 5).first, 0);
    EXPECT_EQ(PowerUpSpan(PowerUpRange(0, 2), 5).end, 2);
    EXPECT_EQ(PowerUpSpan(PowerUpRange(0, 0), 0).Size(), 0);
    PrintChoices all;
    EXPECT_EQ(MessageSpan(all, 7).Size(), 7);
}

TEST(PrintChoicesTest, ParsesRangeArguments)
{
    const struct {
        const char* text;
        std::optional<PrintRange> expected;
    } cases[] = {
        {"2-5", PrintRange{2, 5}}, {"7", PrintRange{7, 7}}, {"0-3", PrintRange{0, 3}}, {"1-", std::nullopt},
        {"-3", std::nullopt},      {"a-b", std::nullopt},   {"1-2-3", std::nullopt}, {"", std::nullopt},
    };
    for (const auto& test : cases)
        EXPECT_EQ(ParsePrintRange(QString::fromLatin1(test.text)), test.expected) << test.text;
}

// ---- The dialog ------------------------------------------------------------

QLineEdit* Field(CKLPrint& dialog, const char* name)
{
    return dialog.findChild<QLineEdit*>(QString::fromLatin1(name));
}

QPushButton* Button(CKLPrint& dialog, const QString& text)
{
    for (QPushButton* button : dialog.findChildren<QPushButton*>())
        if (button->text() == text)
            return button;
    return nullptr;
}

TEST(KLPrintTest, AMessageFromOfZeroKeepsTheDialogOpenWithTheFocusOnIt)
{
    CKLPrint dialog(10, 3);
    dialog.SetChoices(MessageRange(0, 5));
    dialog.show();
    dialog.accept();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.focusWidget(), Field(dialog, "messagesFrom"));
    EXPECT_EQ(Field(dialog, "messagesFrom")->selectedText(), QStringLiteral("0"));

    Field(dialog, "messagesFrom")->setText(QStringLiteral("2"));
    Field(dialog, "messagesTo")->setText(QStringLiteral("11"));
    dialog.accept();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.focusWidget(), Field(dialog, "messagesTo"));
}

TEST(KLPrintTest, APowerUpFromOfZeroIsAcceptedAndTheButtonChoosesTheDestination)
{
    CKLPrint dialog(10, 3);
    dialog.SetChoices(PowerUpRange(0, 3));
    dialog.show();
    QPushButton* pdf = Button(dialog, QStringLiteral("Pr&int to PDF..."));
    ASSERT_NE(pdf, nullptr);
    pdf->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Destination(), PrintDestination::Pdf);
    EXPECT_EQ(dialog.Choices(), PowerUpRange(0, 3));
}

TEST(KLPrintTest, RangeFieldsAreEnabledOnlyForAChosenRange)
{
    CKLPrint dialog(10, 3);
    EXPECT_FALSE(Field(dialog, "messagesFrom")->isEnabled());
    dialog.SetChoices(MessageRange(1, 2));
    EXPECT_TRUE(Field(dialog, "messagesFrom")->isEnabled());
    EXPECT_FALSE(Field(dialog, "powerUpFrom")->isEnabled());
    // The defaults print the whole message list.
    CKLPrint fresh(10, 3);
    EXPECT_EQ(fresh.Choices().messageRange, (PrintRange{1, 10}));
    EXPECT_TRUE(fresh.Choices().printMessages && fresh.Choices().allMessages);
}

TEST(KLPrintTest, NothingChosenPrintsNothing)
{
    CKLPrint dialog(10, 3);
    PrintChoices none;
    none.printMessages = false;
    dialog.SetChoices(none);
    dialog.accept();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
}

// ---- Pages -------------------------------------------------------------------

// The text of a PDF, lines as laid out on the page; pages end in form feeds.
QString PdfToText(const QString& pdf, const QStringList& options = {QStringLiteral("-layout")})
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), options + QStringList{pdf, QStringLiteral("-")});
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

class PrintPagesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
        CCorvelMarqueeApp& app = m_test.App();
        app.PrepareTempFolder();
        ASSERT_TRUE(app.OpenProjectFile(m_test.Path(QStringLiteral("plant.vlx"))));
    }

    CTagList Tag(std::uint32_t index, const char* name, TAG_DATA_TYPE type, TagType tagType = TAG_TYPE_INTERNAL)
    {
        CTagList tag;
        tag.index = index;
        tag.name = QString::fromLatin1(name);
        tag.dataType = type;
        tag.tagType = tagType;
        return tag;
    }

    void FillSmallProject()
    {
        CCorvelMarqueeApp& app = m_test.App();
        app.Tags().Append(Tag(1, "PUMP_RUNNING", DISCRETE));
        app.Tags().Append(Tag(2, "TANK_LEVEL", UNSIGNED_INT_16));
        CTagList expression = Tag(3, "LEVEL_PLUS_ONE", UNSIGNED_INT_16, TAG_TYPE_EXPRESSION);
        expression.expressionText = QStringLiteral("TANK_LEVEL + 1");
        expression.noWriteTag = false;
        expression.writeTagIndex = 2;
        app.Tags().Append(expression);

        CBZMsg pump;
        pump.number = 1;
        pump.triggerTag = 1;
        pump.discreteCondition = 1;
        pump.print = true;
        pump.slaveGroup = 2;
        pump.unit = 17;
        pump.activeText.SetText("PUMP ONE RUNNING");
        pump.inactiveText.SetText("PUMP ONE STOPPED");
        app.Messages().Add(pump);
        CBZMsg range;
        range.number = 2;
        range.triggerTag = 2;
        range.displayCondition = COND_IN_RANGE;
        range.lowLimit = {10, 0, 0, 0};
        range.highLimit = {90, 0, 0, 0};
        range.activeText.SetText("TANK LEVEL NORMAL");
        range.allowInactiveText = false;
        app.Messages().Add(range);
        CBZMsg equal;
        equal.number = 5;
        equal.triggerTag = 2;
        equal.displayCondition = COND_EQUAL;
        equal.lowLimit = {42, 0, 0, 0};
        equal.activeText.SetText("TANK AT MARK");
        app.Messages().Add(equal);

        CBZMsg powerUp;
        powerUp.type = MSG_TYPE_POWER_UP;
        powerUp.number = 1;
        powerUp.activeText.SetText("STARTING UP");
        app.PowerUpMessages().Add(powerUp);
    }

    QString Print(const PrintChoices& choices, const QString& name = QStringLiteral("out.pdf"))
    {
        const QString pdf = m_test.Path(name);
        const CCorvelMarqueePrintUtil printer(PrintSource::FromApplication(m_test.App()), choices);
        EXPECT_TRUE(printer.WritePdf(pdf));
        return pdf;
    }

    static PrintChoices AllSections()
    {
        PrintChoices choices;
        choices.printPowerUpMessages = true;
        choices.printTagDatabase = true;
        return choices;
    }

    // Each text found after the one before it, runs of white space read as
    // one space; "" when all are, else the one missing.
    static QString FirstMissingInOrder(const QString& laidOut, const QStringList& expected)
    {
        const QString text = laidOut.simplified();
        qsizetype at = 0;
        for (const QString& wanted : expected) {
            const QString piece = wanted.simplified();
            const qsizetype found = text.indexOf(piece, at);
            if (found < 0)
                return piece;
            at = found + piece.size();
        }
        return {};
    }

    TestApplication m_test;
};

TEST_F(PrintPagesTest, ThreeSectionsPrintInOrderEachFromPageOne)
{
    FillSmallProject();
    const QString text = PdfToText(Print(AllSections()));
    ASSERT_FALSE(text.isEmpty());
    const QStringList pages = text.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_EQ(pages.size(), 3) << qPrintable(text);
    EXPECT_TRUE(pages[0].contains(QLatin1String("Messages")));
    EXPECT_TRUE(pages[1].contains(QLatin1String("Power-Up Messages")));
    EXPECT_TRUE(pages[2].contains(QLatin1String("Tag Database")));
    for (const QString& page : pages) {
        EXPECT_TRUE(page.contains(QLatin1String("Page 1"))) << qPrintable(page);
        EXPECT_TRUE(page.simplified().contains(QLatin1String("Vellix Editor - plant.vlx"))) << qPrintable(page);
        EXPECT_TRUE(page.contains(QLatin1String("Project Name"))) << qPrintable(page);
    }

    const QStringList messageFields{QStringLiteral("Marquee Or Group Name"), QStringLiteral("Group Number"),
                                    QStringLiteral("Unit Number"),           QStringLiteral("Message Tagname"),
                                    QStringLiteral("Trigger Condition"),     QStringLiteral("Minimum Value"),
                                    QStringLiteral("Maximum Value"),         QStringLiteral("Value"),
                                    QStringLiteral("Print"),                 QStringLiteral("Active Message Text"),
                                    QStringLiteral("Inactive Message Text")};
    QStringList expected{QStringLiteral("Messages"), QStringLiteral("Total # of Messages"), QStringLiteral(":  3")};
    const auto block = [&](const QString& number, const QStringList& values) {
        expected << QStringLiteral("Message #  :  ") + number;
        for (qsizetype i = 0; i < messageFields.size(); ++i) {
            expected << messageFields[i];
            if (!values[i].isEmpty())
                expected << QStringLiteral(":  ") + values[i];
        }
    };
    block(QStringLiteral("1"), {{}, QStringLiteral("2"), QStringLiteral("17"), QStringLiteral("PUMP_RUNNING"), QStringLiteral("On"), {}, {},
                                QStringLiteral("TRUE"), QStringLiteral("YES"), QStringLiteral("PUMP ONE RUNNING"), QStringLiteral("PUMP ONE STOPPED")});
    block(QStringLiteral("2"), {{}, QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("TANK_LEVEL"), {}, QStringLiteral("10"),
                                QStringLiteral("90"), {}, QStringLiteral("NO"), QStringLiteral("TANK LEVEL NORMAL"), {}});
    block(QStringLiteral("5"), {{}, {}, {}, QStringLiteral("TANK_LEVEL"), {}, {}, {}, QStringLiteral("42"), {},
                                QStringLiteral("TANK AT MARK"), {}});
    EXPECT_EQ(FirstMissingInOrder(pages[0], expected), QString()) << qPrintable(pages[0]);
    EXPECT_FALSE(pages[0].contains(QLatin1String("STARTING UP")));

    EXPECT_EQ(FirstMissingInOrder(pages[1], {QStringLiteral("Power-Up Messages"), QStringLiteral("Total # of Messages"),
                                             QStringLiteral("Message #  :  1"), QStringLiteral("Marquee Or Group Name"),
                                             QStringLiteral("Group Number"), QStringLiteral("Unit Number"),
                                             QStringLiteral("Active Message Text"), QStringLiteral("STARTING UP")}),
              QString())
        << qPrintable(pages[1]);
    EXPECT_FALSE(pages[1].contains(QLatin1String("Trigger Condition")));

    // Sorted by name: LEVEL_PLUS_ONE, PUMP_RUNNING, TANK_LEVEL.
    EXPECT_EQ(FirstMissingInOrder(pages[2], {QStringLiteral("Total # of Tags"), QStringLiteral(":  3"),
                                             QStringLiteral("LEVEL_PLUS_ONE: EXPRESSION"), QStringLiteral("Tag Index: 3"),
                                             QStringLiteral("EXP: TANK_LEVEL + 1"), QStringLiteral("Destination Tag: TANK_LEVEL"),
                                             QStringLiteral("PUMP_RUNNING: INTERNAL"), QStringLiteral("(Discrete)"),
                                             QStringLiteral("TANK_LEVEL: INTERNAL")}),
              QString())
        << qPrintable(pages[2]);
}

TEST_F(PrintPagesTest, OnlyTheTagDatabaseMakesOneDocumentOfTags)
{
    FillSmallProject();
    PrintChoices choices;
    choices.printMessages = false;
    choices.printTagDatabase = true;
    const QString text = PdfToText(Print(choices));
    EXPECT_EQ(text.split(QLatin1Char('\f'), Qt::SkipEmptyParts).size(), 1);
    EXPECT_TRUE(text.contains(QLatin1String("Tag Database")));
    EXPECT_FALSE(text.contains(QLatin1String("Message #")));
}

TEST_F(PrintPagesTest, AMessageRangePrintsThoseMessagesByPosition)
{
    FillSmallProject();
    const QString text = PdfToText(Print(MessageRange(2, 3)));
    EXPECT_FALSE(text.contains(QLatin1String("PUMP ONE RUNNING")));
    EXPECT_EQ(FirstMissingInOrder(text, {QStringLiteral("Total # of Messages"), QStringLiteral(":  3"), QStringLiteral("TANK LEVEL NORMAL"),
                                         QStringLiteral("TANK AT MARK")}),
              QString());
}

// Several hundred messages with long texts: blocks are never split between
// pages, every word stands inside the page, and the pages count up from 1.
TEST_F(PrintPagesTest, LongListsBreakPagesBetweenBlocksAndKeepTextOnThePage)
{
    CCorvelMarqueeApp& app = m_test.App();
    app.Tags().Append(Tag(1, "A_TAG_NAME_OF_FORTY_CHARACTERS_XXXXXXXXX", UNSIGNED_INT_32));
    constexpr int kMessages = 300;
    for (int number = 1; number <= kMessages; ++number) {
        CBZMsg message;
        message.number = std::uint16_t(number);
        message.triggerTag = 1;
        const QByteArray words = QByteArray("MESSAGE ") + QByteArray::number(number) + " LONG TEXT ";
        message.activeText.SetText((words.repeated(12)).left(200));
        // One word longer than any line must wrap too.
        message.inactiveText.SetText(QByteArray(180, 'W'));
        app.Messages().Add(message);
    }
    const QString pdf = Print(PrintChoices{});
    const QString text = PdfToText(pdf);
    const QStringList pages = text.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_GT(pages.size(), 20);
    int blocks = 0;
    for (qsizetype i = 0; i < pages.size(); ++i) {
        const QString page = pages[i].simplified();
        EXPECT_TRUE(page.contains(QStringLiteral("Page %1").arg(i + 1))) << "page " << i + 1;
        const qsizetype headings = page.count(QLatin1String("Message # :"));
        EXPECT_EQ(headings, page.count(QLatin1String("Inactive Message Text"))) << "page " << i + 1;
        EXPECT_EQ(headings, page.count(QLatin1String("Marquee Or Group Name"))) << "page " << i + 1;
        blocks += int(headings);
    }
    EXPECT_EQ(blocks, kMessages);

    // Every word's box inside its page, with a margin left.
    const QString boxes = PdfToText(pdf, {QStringLiteral("-bbox")});
    const QRegularExpression pageBox(QStringLiteral(R"re(<page width="([\d.]+)" height="([\d.]+)">)re"));
    const QRegularExpression wordBox(QStringLiteral(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">)re"));
    const QRegularExpressionMatch page = pageBox.match(boxes);
    ASSERT_TRUE(page.hasMatch());
    const double width = page.captured(1).toDouble();
    const double height = page.captured(2).toDouble();
    int words = 0;
    for (const QRegularExpressionMatch& word : wordBox.globalMatch(boxes)) {
        ++words;
        EXPECT_GT(word.captured(1).toDouble(), 10.0);
        EXPECT_GT(word.captured(2).toDouble(), 10.0);
        EXPECT_LT(word.captured(3).toDouble(), width - 10.0) << qPrintable(word.captured(0));
        EXPECT_LT(word.captured(4).toDouble(), height - 10.0) << qPrintable(word.captured(0));
    }
    EXPECT_GT(words, kMessages * 20);
}

TEST_F(PrintPagesTest, APdfThatCannotBeWrittenIsReportedAndLeavesNoFile)
{
    FillSmallProject();
    const QString pdf = m_test.Path(QStringLiteral("missing-folder/out.pdf"));
    const CCorvelMarqueePrintUtil printer(PrintSource::FromApplication(m_test.App()), PrintChoices{});
    EXPECT_FALSE(printer.WritePdf(pdf));
    EXPECT_FALSE(QFile::exists(pdf));
    ASSERT_FALSE(m_test.Ui().Shown().isEmpty());
    EXPECT_TRUE(m_test.Ui().Shown().last().text.startsWith(QLatin1String("Unable to write the PDF file")));
    EXPECT_EQ(m_test.Ui().Shown().last().type, MessageBoxType::IconError);
}

#ifdef VELLIX_TOOL_PROGRAM
// "vellix project print" draws the pages the editor prints.
TEST_F(PrintPagesTest, TheCommandLinePrintsWhatTheEditorPrints)
{
    FillSmallProject();
    CCorvelMarqueeApp& app = m_test.App();
    app.MessagesModified = app.TagsModified = true;
    ASSERT_TRUE(app.SaveProject());
    PrintChoices choices = AllSections();
    choices.sortTagsByName = false;
    choices.allMessages = false;
    choices.messageRange = {1, 2};
    const QString editor = PdfToText(Print(choices, QStringLiteral("editor.pdf")));

    const QString tool = m_test.Path(QStringLiteral("tool.pdf"));
    QProcess process;
    process.start(QStringLiteral(VELLIX_TOOL_PROGRAM),
                  {QStringLiteral("project"), QStringLiteral("print"), m_test.Path(QStringLiteral("plant.vlx")), QStringLiteral("--pdf"), tool,
                   QStringLiteral("--messages"), QStringLiteral("1-2"), QStringLiteral("--power-up"), QStringLiteral("--tags"),
                   QStringLiteral("address")});
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().constData();
    EXPECT_EQ(PdfToText(tool), editor);

    // A range outside the list refuses, and writes nothing.
    const QString refused = m_test.Path(QStringLiteral("refused.pdf"));
    process.start(QStringLiteral(VELLIX_TOOL_PROGRAM),
                  {QStringLiteral("project"), QStringLiteral("print"), m_test.Path(QStringLiteral("plant.vlx")), QStringLiteral("--pdf"),
                   refused, QStringLiteral("--messages"), QStringLiteral("0-2")});
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 2);
    EXPECT_FALSE(QFile::exists(refused));
}
#endif

}  // namespace
