// Reading a project back from the simulated marquee: the temporary files, the
// conversion into a project, and the round trip write then read.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <atomic>
#include <csignal>
#include <memory>
#include <gtest/gtest.h>

#include "base/messageids.h"
#include "base/showmessage.h"
#include "comm/downloadedproject.h"
#include "comm/programimage.h"
#include "comm/projectreader.h"
#include "marqueetransferfixture.h"
#include "nullmodemcable.h"
#include "platform/dbutils.h"
#include "drivers/api/plcattributefile.h"
#include "project/marqueecomgroup.h"
#include "project/projectfilename.h"
#include "tags/expressioncompiler.h"
#include "tags/expressiontokenizer.h"
#include "tags/plcdrivermanager.h"

namespace {

// Identifier passed as the second PLC's driver when a test opens a project with two PLCs; the
// read-back checks it again, and its first byte against the attribute file's family.
constexpr PlcIdentifier kDf1{0x01, 0x01};

// Adds project-building and read helpers to MarqueeTransferTest. Status texts collect in m_status,
// and each reader reports progress through m_progress, so tests can check the order of steps and
// what was shown.
class ProjectReadTest : public MarqueeTransferTest {
protected:
    // Tags of every kind, messages that use them, power-up messages, groups
    // and attributes that differ from the defaults.
    void FillProject()
    {
        // Covers internal, PLC, string, initial-value and expression tags, so every tag kind must
        // survive the write and the read back.
        CTagDatabase& tags = App().Tags();
        tags.Append(Internal(1, "LINE SPEED", UNSIGNED_INT_16));
        tags.Append(Plc(2, "MOTOR RUNNING", DISCRETE, 1, QStringLiteral("00012")));
        tags.Append(Plc(3, "BATCH COUNT", SIGNED_INT_32, 1, QStringLiteral("40010")));
        // A six-character retentive string with a shorter initial value, so the read back must
        // keep both the length and the initial text.
        CTagList text = Internal(4, "OPERATOR", ASCII_STRING);
        text.numberOfCharacters = 6;
        text.hasInitialValue = true;
        text.retentive = true;
        text.initialString = QStringLiteral("AB");
        tags.Append(text);
        CTagList limit = Internal(5, "LIMIT", SIGNED_INT_16);
        limit.hasInitialValue = true;
        limit.initialValue = {0x34, 0x12, 0, 0};
        tags.Append(limit);
        // Expression tag 6 writes its result to tag 1; tag 7 below has no write tag (0), so both
        // forms of writeTagIndex and noWriteTag are checked.
        tags.Append(Expression(6, "TOTAL", QStringLiteral("BATCH COUNT * 2 + 100000"), 1));
        tags.Append(Expression(7, "SHOWN", QStringLiteral("IF LIMIT > 1 THEN 2 ELSE (LIMIT) ENDIF"), 0));
        // The tag for PLC 2 is added only when the project has a second PLC, so FillProject also
        // fits single-PLC projects.
        if (App().PlcDrivers().HasSecondPlc())
            tags.Append(Plc(8, "OVEN TEMP", SIGNED_INT_16, 2, QStringLiteral("N7:3")));

        // Messages 1, 2 and 40 leave a gap in the numbers. Message 40 is triggered by tag 2 (MOTOR
        // RUNNING) and the others by tag 5 (LIMIT); all go to marquee group 2, which is appended
        // below.
        for (int number : {1, 2, 40}) {
            CBZMsg message = Message(number);
            message.triggerTag = std::uint32_t(number == 40 ? 2 : 5);
            message.lowLimit = {0x10, 0, 0, 0};
            message.marqueeGroup = 2;
            // ASSERT in a void helper only returns from FillProject, so the calling test continues
            // after a failed Add unless it checks for failure itself.
            ASSERT_TRUE(App().Messages().Add(message));
        }
        ASSERT_TRUE(App().PowerUpMessages().Add(Message(3)));
        // Group 2 matches the marqueeGroup of the messages above.
        App().Groups().Append(CMarqueeComGroup::Marquee(2, QStringLiteral("DOCK"), CMarqueeComInfo::ByGroupAndUnit(2, 5)));
        App().Attributes().SetNormalDisplayTime(7);
        App().Attributes().SetBlinkOnTime(3);
        // Both flags are set before SaveProject so the save treats the tags and messages added
        // here as changed.
        App().TagsModified = App().MessagesModified = true;
        ASSERT_TRUE(App().SaveProject());
    }

    // Static because it needs no fixture state; Plc and Expression start from it and then
    // overwrite the tag type.
    static CTagList Internal(std::uint32_t index, const char* name, TAG_DATA_TYPE type)
    {
        CTagList tag;
        tag.index = index;
        tag.name = QString::fromLatin1(name);
        tag.tagType = TAG_TYPE_INTERNAL;
        tag.dataType = type;
        return tag;
    }

    // plc 1 gives TAG_TYPE_PLC and any other value TAG_TYPE_PLC2. An address the driver rejects
    // fails the test with the address in the message, yet still returns the tag without map data
    // or address.
    CTagList Plc(std::uint32_t index, const char* name, TAG_DATA_TYPE type, int plc, const QString& address)
    {
        CTagList tag = Internal(index, name, type);
        tag.tagType = plc == 1 ? TAG_TYPE_PLC : TAG_TYPE_PLC2;
        // Validation also yields the map data, from which the read back rebuilds the address the
        // marquee does not keep.
        const std::optional<ValidatedAddress> valid = App().PlcDrivers().Validate(plc, address);
        EXPECT_TRUE(valid) << address.toStdString();
        if (valid) {
            tag.mapData = valid->mapData;
            tag.address = valid->address;
        }
        return tag;
    }

    // Expression tags are signed 32-bit. writeTag 0 means no write tag; any other value is the
    // index of the tag the result is written to.
    CTagList Expression(std::uint32_t index, const char* name, const QString& text, std::uint32_t writeTag)
    {
        CTagList tag = Internal(index, name, SIGNED_INT_32);
        tag.tagType = TAG_TYPE_EXPRESSION;
        OpratOprandList nodes;
        QString error;
        // EXPECT rather than ASSERT because the helper returns a value; a tokenizer error is
        // printed and the tag is still built.
        EXPECT_TRUE(TokenizeRuns(ParseExpressionLine(text, App().Tags()), App().Tags(), nodes, error))
            << error.toStdString();
        const ExpressionWords words = ToWords(nodes);
        // The last word ToWords produces is dropped, so operandWords holds every word but the
        // final one.
        tag.operandWords = QList<std::uint16_t>(words.begin(), words.end() - 1);
        tag.expressionText = text;
        tag.noWriteTag = writeTag == 0;
        tag.writeTagIndex = writeTag;
        // Compile fills the compiled form the write needs; the last test clears it on purpose.
        EXPECT_TRUE(Compile(tag));
        return tag;
    }

    // Base name of the temporary files a read leaves; each file adds its own extension such as
    // .$mq, .$lr, .$tr or .$ts.
    QString TempBase() { return App().TempFolder() + QStringLiteral("download"); }

    // A fresh reader and link for every call, so no abort state or data carries over between
    // reads.
    bool Read(const QString& tempBase)
    {
        CCommInterface comm;
        CProjectReader reader(App(), comm, &m_progress);
        reader.SetStatusSink([this](const QString& text) { m_status << text; });
        return reader.Read(tempBase);
    }

    // Reads the marquee into a working set of its own and opens it.
    bool DownloadAndOpen()
    {
        CCommInterface comm;
        CProjectReader reader(App(), comm, &m_progress);
        // The downloaded set is written beside the temp files, apart from the project that was
        // written, so the comparison really uses what came back.
        const QString mainPath = App().TempFolder() + QStringLiteral("READBACK.klq");
        // On a failed download the current path and edit mode are left unchanged.
        if (!DownloadProject(App(), reader, mainPath))
            return false;
        App().SetCurrentProjectPath(mainPath);
        App().SetEditMode(EditMode::Offline);
        return App().LoadProject();
    }
};

TEST_F(ProjectReadTest, WriteThenReadGivesTheProjectBack)
{
    RunningSim sim({});
    UseSim(sim);
    App().SetDeviceType(kOndrel);
    ASSERT_TRUE(App().OpenProjectFile(ProjectFile(), kModbusRtu));
    FillProject();
    // Reserved positions travel as a command and must come back as typed.
    CBZMsg reserved = App().Messages().GetCopyByNumber(2);
    // Byte 147 repeated between two letters is a reserved position; the read back must return
    // these same bytes.
    reserved.activeText.SetText(B({'A', 147, 147, 147, 'B'}));
    ASSERT_TRUE(App().Messages().ReplaceByNumber(reserved));
    // Queues a No for the message box the write raises, so the test needs no user.
    m_test.Ui().QueueAnswers({MessageBoxButton::No});
    ASSERT_TRUE(Write().success) << Joined(Shown());
    // Snapshots are taken before closing, because closing ends access to the project's data.
    const ProgramImage written = ProgramImage::Of(App());
    const CTagDatabase writtenTags = App().Tags();
    ASSERT_TRUE(App().CloseProject());
    m_test.Ui().Clear();

    ASSERT_TRUE(DownloadAndOpen()) << Joined(Shown());
    // FirstDifference returns an empty string when the two images agree, so any difference shows
    // up as text in the failure.
    EXPECT_EQ(ProgramImage::FirstDifference(written, ProgramImage::Of(App())).toStdString(), "");
    EXPECT_TRUE(Shown().isEmpty()) << Joined(Shown());
    EXPECT_EQ(App().Messages().GetCopyByNumber(2).activeText.Text(), B({'A', 147, 147, 147, 'B'}));

    // What the marquee never keeps is made again: addresses from map data,
    // write tags and texts from compiled expressions.
    const CTagDatabase& read = App().Tags();
    // Counts are compared first so the per-index loop below cannot miss tags that came back as
    // extras.
    ASSERT_EQ(read.Size(), writtenTags.Size());
    for (const CTagList& tag : writtenTags.Tags()) {
        const CTagList* back = read.FindTagByIndex(tag.index);
        ASSERT_NE(back, nullptr) << tag.index;
        EXPECT_EQ(back->name, tag.name);
        EXPECT_EQ(back->address, tag.address);
        EXPECT_EQ(back->writeTagIndex, tag.writeTagIndex) << tag.name.toStdString();
        EXPECT_EQ(back->noWriteTag, tag.noWriteTag) << tag.name.toStdString();
        EXPECT_EQ(back->initialString, tag.initialString);
    }
    EXPECT_EQ(read.FindTagByIndex(6)->expressionText, QStringLiteral("BATCH COUNT * 2 + 100000"));
    // The text is rebuilt from the compiled words, so the "(LIMIT)" typed in FillProject comes
    // back with spaces around the parentheses.
    EXPECT_EQ(read.FindTagByIndex(7)->expressionText, QStringLiteral("IF LIMIT > 1 THEN 2 ELSE ( LIMIT ) ENDIF"));
    EXPECT_EQ(App().PlcDrivers().Identifier(1), kModbusRtu);
    // The project was opened with one driver only, so no second PLC may appear after reading.
    EXPECT_FALSE(App().PlcDrivers().HasSecondPlc());
    EXPECT_EQ(App().Groups().Count(), written.groups.Count());
}

// A damaged answer makes the serial link send its request again. A tag
// database packet after the first is appended by the marquee; carried out
// twice, the database would hold it twice and still report success.
TEST_F(ProjectReadTest, AResentTagPacketIsNotStoredTwiceAndTheReadBackEqualsTheProject)
{
    std::atomic<int> tagPacketReplies{0};
    // The cable passes every frame unchanged except one, which it changes before the editor
    // receives it.
    NullModemCable cable([&tagPacketReplies](const QByteArray& frame, const commframe::Reply& reply) {
        // The answer to the second packet arrives damaged, once.
        if (reply.code != 97 || ++tagPacketReplies != 2)
            return frame;
        QByteArray damaged = frame;
        // Flipping the lowest bit of the last byte makes the answer differ from what the marquee
        // sent, so the link requests the same packet again.
        damaged[damaged.size() - 1] = char(damaged[damaged.size() - 1] ^ 0x01);
        return damaged;
    });
    ASSERT_TRUE(cable.EditorSide().IsOpen() && cable.MarqueeSide().IsOpen());
    RunningSim sim({QStringLiteral("--serial"), cable.MarqueeSide().DeviceName()});
    // The sim must report its serial port before the editor opens the other end.
    ASSERT_TRUE(sim.WaitForOutput("serial on"));
    App().SetDeviceType(kOndrel);
    ASSERT_TRUE(App().OpenProjectFile(ProjectFile(), kModbusRtu));
    FillProject();
    // Enough tags for several packets.
    for (int index = 20; index < 60; ++index)
        App().Tags().Append(Internal(index, QStringLiteral("COUNTER %1").arg(index).toLatin1().constData(),
                                     UNSIGNED_INT_16));
    App().SetCommMode(CommMode::Serial);
    App().SetSerialPortName(cable.EditorSide().DeviceName());
    m_test.Ui().QueueAnswers({MessageBoxButton::No});

    ASSERT_TRUE(Write().success) << Joined(Shown());
    // The damaged second reply plus its repeat and the rest gives at least three code-97 replies.
    ASSERT_GE(tagPacketReplies.load(), 3);  // the damaged one was answered again
    const ProgramImage written = ProgramImage::Of(App());
    ASSERT_TRUE(App().CloseProject());
    m_test.Ui().Clear();

    ASSERT_TRUE(DownloadAndOpen()) << Joined(Shown());
    EXPECT_EQ(ProgramImage::FirstDifference(written, ProgramImage::Of(App())).toStdString(), "");
    // A packet stored twice would make the read-back database larger than the written one.
    EXPECT_EQ(App().Tags().Size(), written.tags.size());
}

TEST_F(ProjectReadTest, TwoPlcsComeBackWithBothAttributeFiles)
{
    RunningSim sim({});
    UseSim(sim);
    App().SetDeviceType(kOndrel);
    ASSERT_TRUE(App().OpenProjectFile(ProjectFile(), kModbusRtu, kDf1));
    ASSERT_TRUE(App().PlcDrivers().HasSecondPlc());
    FillProject();
    m_test.Ui().QueueAnswers({MessageBoxButton::No});
    ASSERT_TRUE(Write().success) << Joined(Shown());
    const ProgramImage written = ProgramImage::Of(App());
    ASSERT_TRUE(App().CloseProject());

    ASSERT_TRUE(Read(TempBase())) << Joined(Shown());
    // The .$ts file appears only with a second PLC; the one-PLC test expects it to be absent.
    EXPECT_TRUE(QFile::exists(TempBase() + QStringLiteral(".$ts")));
    // Reads again into a set of its own; the Read above only checked the temporary files.
    ASSERT_TRUE(DownloadAndOpen()) << Joined(Shown());
    EXPECT_EQ(ProgramImage::FirstDifference(written, ProgramImage::Of(App())).toStdString(), "");
    EXPECT_EQ(App().PlcDrivers().Identifier(2), kDf1);
    const std::optional<PlcAttributeFile> atr =
        PlcAttributeFile::Parse(ReadWholeFile(App().PlcDrivers().AtrPath(2)));
    ASSERT_TRUE(atr);
    EXPECT_EQ(atr->family, kDf1[0]);
    EXPECT_EQ(atr->stem, QByteArray("ABDF1"));
}

TEST_F(ProjectReadTest, OnLineEditingWorksOnTheMarqueesProjectInTheOnLineSet)
{
    RunningSim sim({});
    UseSim(sim);
    OpenProject(kOndrel, 2, 1);
    m_test.Ui().QueueAnswers({MessageBoxButton::No});
    ASSERT_TRUE(Write().success) << Joined(Shown());
    const ProgramImage written = ProgramImage::Of(App());
    ASSERT_TRUE(App().CloseProject());
    m_test.Ui().Clear();

    CCommInterface comm;
    CProjectReader reader(App(), comm, &m_progress);
    // Opening on line makes the online working set the current project; its path ends in
    // ONLINEKL.klq.
    ASSERT_TRUE(OpenMarqueeProjectOnline(App(), reader)) << Joined(Shown());
    EXPECT_EQ(App().GetEditMode(), EditMode::Online);
    EXPECT_EQ(App().CurrentProjectPath(), App().OnlineWorkingPath());
    EXPECT_TRUE(App().OnlineWorkingPath().endsWith(QStringLiteral("/ONLINEKL.klq")));
    EXPECT_EQ(ProgramImage::FirstDifference(written, ProgramImage::Of(App())).toStdString(), "");
    // Closing offers a copy on disk (answered No) and removes the on-line set.
    m_test.Ui().QueueAnswers({MessageBoxButton::No});
    ASSERT_TRUE(App().CloseProject());
    // Both the main file and its messages file must be gone after closing.
    EXPECT_FALSE(QFile::exists(App().OnlineWorkingPath()));
    EXPECT_FALSE(QFile::exists(GetProjectFileName(App().OnlineWorkingPath(), ProjectFileType::MESSAGES)));
}

TEST_F(ProjectReadTest, AnAbortBetweenTwoCommandsEndsTheReadAtTheNextStep)
{
    RunningSim sim({});
    UseSim(sim);
    OpenProject(kOndrel, 2, 1);
    m_test.Ui().QueueAnswers({MessageBoxButton::No});
    ASSERT_TRUE(Write().success) << Joined(Shown());
    ASSERT_TRUE(App().CloseProject());
    m_test.Ui().Clear();

    CCommInterface comm;
    CProjectReader reader(App(), comm, &m_progress);
    // Pressed while no command runs: the command it meant is already done.
    reader.SetStatusSink([&](const QString& text) {
        m_status << text;
        if (text == QStringLiteral("Reading tag database..."))
            reader.Abort();
    });
    // The read fails and shows exactly one message. No step after the tag database reports status,
    // so the project attributes file (.$mq), which comes later, is never written.
    EXPECT_FALSE(reader.Read(TempBase()));
    EXPECT_EQ(m_status.last(), QStringLiteral("Reading tag database..."));
    ASSERT_EQ(Shown().size(), 1);
    EXPECT_FALSE(QFile::exists(TempBase() + QStringLiteral(".$mq")));

    // The next read is not aborted by the last one's press.
    m_status.clear();
    m_test.Ui().Clear();
    // The same reader with a plain sink must read fully, so the abort flag is cleared when a read
    // starts.
    reader.SetStatusSink([&](const QString& text) { m_status << text; });
    EXPECT_TRUE(reader.Read(TempBase())) << Joined(Shown());
}

TEST_F(ProjectReadTest, OnePlcEmptyListsAndTheTemporaryFiles)
{
    RunningSim sim({});
    UseSim(sim);
    OpenProject(kOndrel, 2, 0);
    m_test.Ui().QueueAnswers({MessageBoxButton::No});
    ASSERT_TRUE(Write().success) << Joined(Shown());
    ASSERT_TRUE(App().CloseProject());
    m_status.clear();

    ASSERT_TRUE(Read(TempBase())) << Joined(Shown());
    // The order of the steps. A message counter appears for each of the two messages, and power-up
    // messages are read even when there are none.
    EXPECT_EQ(m_status.join(QLatin1Char('|')).toStdString(),
              "Getting Marquee information...|Reading PLC attributes...|Reading tag database...|"
              "Reading project attributes...|Reading Messages ...|Reading Messages.... 1/2...|"
              "Reading Messages.... 2/2...|Reading Power-Up Messages...|Reading Marquee Info...");
    // With a single PLC no second attribute file (.$ts) is written, and the power-up file (.$md)
    // exists but is empty.
    EXPECT_FALSE(QFile::exists(TempBase() + QStringLiteral(".$ts")));
    EXPECT_EQ(QFileInfo(TempBase() + QStringLiteral(".$md")).size(), 0);
    // The message images one after the other, each starting with its length.
    const QByteArray messages = ReadWholeFile(TempBase() + QStringLiteral(".$lr"));
    ASSERT_GT(messages.size(), 6);
    // Little-endian 3-byte length of the first image; bytes 0x20, 0x00, 0x00 give 32.
    const int first = quint8(messages[0]) | quint8(messages[1]) << 8 | quint8(messages[2]) << 16;
    ASSERT_LT(first, messages.size());
    // The two bytes that start three past that length are read little-endian and must equal 2.
    EXPECT_EQ(quint8(messages[first + 3]) | quint8(messages[first + 4]) << 8, 2);
    // PLC 1's attributes: the driver's identifiers, then the body with its length.
    const QByteArray plc1 = ReadWholeFile(TempBase() + QStringLiteral(".$tr"));
    ASSERT_GT(plc1.size(), 34);
    // The first 32 bytes are the driver identifier header: 0x10, 0x01 and 30 zeros.
    EXPECT_EQ(plc1.left(32), B({0x10, 0x01}) + QByteArray(30, '\0'));
    // The 16-bit length counts itself and the body: a 100-byte file carries 68.
    EXPECT_EQ(quint8(plc1[32]) | quint8(plc1[33]) << 8, plc1.size() - 32);
}

TEST_F(ProjectReadTest, RefusesAMarqueeWithoutAProgramOrOfAnotherModel)
{
    {
        RunningSim sim({});
        UseSim(sim);
        // An empty sim has no program, so the reader refuses before writing the PLC attributes
        // file.
        EXPECT_FALSE(Read(TempBase()));
        EXPECT_EQ(Shown(), QStringList{MessageText(IDS_ERR_M27_NO_PROGRAM_IN_MARQUEE)});
        EXPECT_FALSE(QFile::exists(TempBase() + QStringLiteral(".$tr")));
    }
    m_test.Ui().Clear();
    // The sim started with --type 14 reports a model the reader does not accept.
    RunningSim sim({QStringLiteral("--type"), QStringLiteral("14")});
    UseSim(sim);
    EXPECT_FALSE(Read(TempBase()));
    EXPECT_EQ(Shown(), QStringList{MessageText(IDS_DEVICE_CONNECTED_NOT_VALID)});
    // ResultText(false) is the generic text for a failed read.
    EXPECT_EQ(CProjectReader::ResultText(false), MessageText(IDS_ERR_C56_ERROR_READING_PROJECT));
}

// Every command of the read that fails ends it: a message list the marquee
// could not give is no empty list (writing the project back would erase the
// sign's messages), nor are missing tags, PLC attributes or groups.
struct ReadFailure {
    // The command number the sim is told to fail.
    int command;
    // The project attributes (.$mq) come before the messages and the groups.
    bool attributesReadBefore;
};

// Shares ProjectReadTest's helpers and takes one ReadFailure per instance.
class ProjectReadFailureTest : public ProjectReadTest, public ::testing::WithParamInterface<ReadFailure> {};

TEST_P(ProjectReadFailureTest, AFailedCommandEndsTheRead)
{
    // Every instance fails a single command with the same status, so only the point where the read
    // stops differs.
    RunningSim sim({QStringLiteral("--fail-command"), QString::number(GetParam().command), QStringLiteral("--status"),
                    QStringLiteral("16")});
    UseSim(sim);
    OpenProject(kOndrel, 1, 0);
    m_test.Ui().QueueAnswers({MessageBoxButton::No});
    ASSERT_TRUE(Write().success) << Joined(Shown());
    ASSERT_TRUE(App().CloseProject());
    m_test.Ui().Clear();

    EXPECT_FALSE(Read(TempBase()));
    ASSERT_FALSE(Shown().isEmpty());
    // Whatever the command, the first message shown is error C36.
    EXPECT_TRUE(Shown().first().startsWith(QStringLiteral("Error C36"))) << Joined(Shown());
    // What was read stays for the caller.
    EXPECT_EQ(QFile::exists(TempBase() + QStringLiteral(".$mq")), GetParam().attributesReadBefore);
}

// Each case is named after its command, for example Command49.
INSTANTIATE_TEST_SUITE_P(ProjectRead, ProjectReadFailureTest,
                         ::testing::Values(ReadFailure{49, true}, ReadFailure{53, true}, ReadFailure{92, false},
                                           ReadFailure{98, false}, ReadFailure{101, true}),
                         [](const auto& info) { return "Command" + std::to_string(info.param.command); });

// Each temporary file that cannot become its project file stops the
// conversion with the message that names the file.
TEST_F(ProjectReadTest, ConversionReportsTheFileItCannotMake)
{
    RunningSim sim({});
    UseSim(sim);
    OpenProject(kOndrel, 1, 1);
    m_test.Ui().QueueAnswers({MessageBoxButton::No});
    ASSERT_TRUE(Write().success) << Joined(Shown());
    ASSERT_TRUE(App().CloseProject());

    struct Case {
        const char* what;
        const char* extension;
        QByteArray replacement;  // empty: the file is removed
        int message;
    };
    // 33 bytes of 0x10 are one short of the 34 bytes that the header and length need. The
    // three-byte tag image has too few bytes to be read as a tag database.
    const Case cases[] = {
        {"no attributes", ".$mq", {}, IDS_ERR_M05_UNABLE_TO_CREATE_PROJECT_FILE},
        {"no PLC attributes", ".$tr", {}, IDS_ERR_M06_UNABLE_TO_CREATE_PLC_ATTRIBUTES_FILE},
        {"PLC attributes cut short", ".$tr", QByteArray(33, '\x10'), IDS_ERR_M06_UNABLE_TO_CREATE_PLC_ATTRIBUTES_FILE},
        {"a tag image that cannot be read", ".$ap", QByteArray("\x01\x00\x05", 3), IDS_ERR_T10_UNABLE_TO_OPEN_TAG_DATABASE},
        {"no messages", ".$lr", {}, IDS_ERR_M07_UNABLE_TO_CREATE_MESSAGE_DATABASE_FILE},
        {"no power-up messages", ".$md", {}, IDS_ERR_M07_UNABLE_TO_CREATE_MESSAGE_DATABASE_FILE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_test.Ui().Clear();
        // Each case reads again first, so only that case's file is spoiled.
        ASSERT_TRUE(Read(TempBase())) << Joined(Shown());
        const QString spoiled = TempBase() + QString::fromLatin1(c.extension);
        QFile::remove(spoiled);
        if (!c.replacement.isEmpty())
            WriteWholeFile(spoiled, c.replacement);
        m_test.Ui().Clear();
        // Conversion to X.klq must fail and show exactly the message for the broken file.
        EXPECT_FALSE(ConvertDownloadedProject(App(), TempBase(), App().TempFolder() + QStringLiteral("X.klq")));
        EXPECT_EQ(Shown(), QStringList{MessageText(c.message)});
    }
}

// The command-line tool: a fleet write with proof of delivery, then a read
// into a project file that opens as the project written.
TEST_F(ProjectReadTest, ToolWritesAFleetVerifiesEachAndReadsOneBack)
{
    App().SetDeviceType(kOndrel);
    ASSERT_TRUE(App().OpenProjectFile(ProjectFile(), kModbusRtu));
    FillProject();
    const ProgramImage written = ProgramImage::Of(App());
    ASSERT_TRUE(App().CloseProject());

    // Three sims, each on a port of its own, become three --connection arguments to one write.
    std::vector<std::unique_ptr<RunningSim>> fleet;
    QStringList arguments{QStringLiteral("--no"), QStringLiteral("marquee"), QStringLiteral("write"), ProjectFile()};
    for (int i = 0; i < 3; ++i) {
        fleet.push_back(std::make_unique<RunningSim>(QStringList{}));
        arguments << QStringLiteral("--connection") << QStringLiteral("tcp:127.0.0.1:%1").arg(fleet.back()->Port());
    }
    arguments << QStringLiteral("--verify");
    const ToolResult write = RunTool(arguments);
    EXPECT_EQ(write.exitCode, 0) << write.err.toStdString();
    const QStringList lines = write.out.trimmed().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 3) << write.out.toStdString();
    for (int i = 0; i < 3; ++i) {
        // One tab-separated line per marquee in connection order: address, written, a non-zero
        // byte count, seconds to two decimals, verified.
        const QRegularExpression line(
            QStringLiteral("^tcp:127\\.0\\.0\\.1:%1\twritten\t[1-9]\\d* bytes\t\\d+\\.\\d\\d s\tverified$")
                .arg(fleet[std::size_t(i)]->Port()));
        EXPECT_TRUE(line.match(lines[i]).hasMatch()) << lines[i].toStdString();
    }
    // Step texts come marked with the marquee they are about.
    EXPECT_TRUE(write.err.contains(QStringLiteral("[tcp:127.0.0.1:%1] Operation complete").arg(fleet[2]->Port())))
        << write.err.toStdString();

    const QString copy = m_test.Path(QStringLiteral("documents/copy.vlx"));
    // Reads from the second marquee of the fleet into a new project file, which must then open as
    // the project written.
    const ToolResult read = RunTool({QStringLiteral("marquee"), QStringLiteral("read"), copy, QStringLiteral("--connection"),
                                     QStringLiteral("tcp:127.0.0.1:%1").arg(fleet[1]->Port())});
    EXPECT_EQ(read.exitCode, 0) << read.err.toStdString();
    EXPECT_TRUE(read.err.contains(QStringLiteral("Project read from Marquee successfully."))) << read.err.toStdString();
    ASSERT_TRUE(App().OpenProjectFile(copy));
    EXPECT_EQ(ProgramImage::FirstDifference(written, ProgramImage::Of(App())).toStdString(), "");
}

TEST_F(ProjectReadTest, ToolSaysWhenAReadBackFailsAndLeavesNothingBehind)
{
    // Command 49 fails, so the tool's read-back fails after the write; the tool exits with 1.
    RunningSim sim({QStringLiteral("--fail-command"), QStringLiteral("49"), QStringLiteral("--status"),
                    QStringLiteral("16")});
    UseSim(sim);
    SaveProjectFile(1);

    const ToolResult write = RunTool(ToolWrite(sim.Port(), true));
    EXPECT_EQ(write.exitCode, 1);
    EXPECT_TRUE(write.out.trimmed().endsWith(QStringLiteral("\tread-back failed"))) << write.out.toStdString();
    // The tool's own working folder went with it; only this test's is left.
    const QString own = QDir(App().TempFolder()).dirName();
    // Only this test's temp folder and its lock remain in the shared temp directory.
    EXPECT_EQ(QDir(m_test.Path(QStringLiteral("temp"))).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{own, own + QStringLiteral(".lock")}));
}

// Ctrl-C is the tool's Abort button.
TEST_F(ProjectReadTest, ToolAbortsItsWriteOnCtrlC)
{
    // The 100 ms delay per command gives the signal time to arrive while the write is still
    // running.
    RunningSim sim({QStringLiteral("--delay-ms"), QStringLiteral("100")});
    UseSim(sim);
    SaveProjectFile(3);

    QProcess tool;
    tool.setReadChannel(QProcess::StandardError);
    StartTool(tool, ToolWrite(sim.Port()));
    QByteArray err;
    // Collects stderr until the clearing step appears or no output arrives for ten seconds.
    while (!err.contains("Clearing Marquee memory...") && tool.waitForReadyRead(10000))
        err += tool.readAllStandardError();
    ASSERT_TRUE(err.contains("Clearing Marquee memory...")) << err.toStdString();
    // SIGINT is sent with POSIX kill, the same as Ctrl-C in a terminal.
    ASSERT_EQ(::kill(pid_t(tool.processId()), SIGINT), 0);
    ASSERT_TRUE(tool.waitForFinished(60000));
    err += tool.readAllStandardError();
    const QString out = QString::fromUtf8(tool.readAllStandardOutput()).trimmed();

    // The tool handles the signal and exits normally with code 1 instead of being killed.
    EXPECT_EQ(tool.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(tool.exitCode(), 1);
    EXPECT_TRUE(err.contains("Aborting...")) << err.toStdString();
    EXPECT_TRUE(err.contains("User aborted communication.")) << err.toStdString();
    // The last output line reports the write as failed.
    EXPECT_TRUE(out.split(QLatin1Char('\n')).last().contains(QStringLiteral("\tfailed\t"))) << out.toStdString();
}

TEST_F(ProjectReadTest, ReadBackNamesTheFirstDifference)
{
    RunningSim sim({});
    UseSim(sim);
    SaveProjectFile(2);
    // A marquee that takes every message but drops the second: the read-back shows it.
    const ToolResult write = RunTool(ToolWrite(sim.Port(), true));
    EXPECT_EQ(write.exitCode, 0) << write.err.toStdString();
    CCommInterface comm;
    // Message 2 is deleted through a direct link after the write, so the marquee lacks it when
    // read back.
    ASSERT_TRUE(comm.DeleteMessage(2));
    const ToolResult again = RunTool({QStringLiteral("marquee"), QStringLiteral("read"),
                                      m_test.Path(QStringLiteral("documents/back.vlx")), QStringLiteral("--connection"),
                                      QStringLiteral("tcp:127.0.0.1:%1").arg(sim.Port())});
    EXPECT_EQ(again.exitCode, 0) << again.err.toStdString();
    ASSERT_TRUE(App().OpenProjectFile(ProjectFile()));
    const ProgramImage project = ProgramImage::Of(App());
    ASSERT_TRUE(App().CloseProject());
    ASSERT_TRUE(App().OpenProjectFile(m_test.Path(QStringLiteral("documents/back.vlx"))));
    // The comparison reports the first difference it finds, naming the missing message.
    EXPECT_EQ(ProgramImage::FirstDifference(project, ProgramImage::Of(App())).toStdString(),
              "message 2 missing from the marquee");
}

TEST(ReadBackAttributeBody, TakesOffTheHeaderAndEitherLengthForm)
{
    const QByteArray header = B({0x10, 0x01}) + QByteArray(30, '\0');
    // Short form: two length bytes counting themselves; 5 = 2 + 3 bytes of "abc".
    EXPECT_EQ(ReadBackAttributeBody(header + B({0x05, 0x00, 'a', 'b', 'c'})), QByteArray("abc"));
    // Long form: two zero bytes then a 32-bit length counting all six prefix bytes; 9 = 6 + 3.
    EXPECT_EQ(ReadBackAttributeBody(header + B({0x00, 0x00, 0x09, 0x00, 0x00, 0x00, 'a', 'b', 'c'})),
              QByteArray("abc"));
    // A length cut short in either form gives no body.
    EXPECT_FALSE(ReadBackAttributeBody(header + B({0x05})));
    EXPECT_FALSE(ReadBackAttributeBody(header + B({0x00, 0x00, 0x09})));
}

// Settings the user keeps in a driver's attribute file belong to the project:
// a save, a reopen, a write to the marquee and a read back all keep them.
TEST_F(ProjectReadTest, AttributeFileSettingsSurviveSaveReopenWriteAndReadBack)
{
    struct Case {
        const char* what;
        PlcIdentifier driver;
        const char* address;
        qsizetype bodyOffset;  // a byte of the body the user changed
        char value;
    };
    const Case cases[] = {
        {"Modbus RTU slave address", kModbusRtu, "40001", 1, 17},
        {"DF1 station address", kDf1, "N7:0", 1, 9},
        {"ControlLogix station IP, third octet", {0x01, 0x20}, "1>Speed", 4, 77},
        {"QZEther node IP, third octet", {0x21, 0x01}, "1:40001", 4, 77},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunningSim sim({});
        UseSim(sim);
        App().SetDeviceType(kOndrel);
        // Each driver gets its own file named after its identifier: {0x01, 0x20} gives 256 + 32 =
        // 288, so documents/288.vlx.
        const QString file = m_test.Path(QStringLiteral("documents/%1.vlx").arg(c.driver[0] * 256 + c.driver[1]));
        ASSERT_TRUE(App().OpenProjectFile(file, c.driver));
        CPlcDriverManager& drivers = App().PlcDrivers();
        // Drivers that need configuration get a default one first, so an attribute file exists to
        // edit.
        if (drivers.NeedsConfiguration()) {
            ASSERT_TRUE(drivers.InitializeConfiguration());
        }
        const CTagList speed = Plc(1, "SPEED", UNSIGNED_INT_16, 1, QString::fromLatin1(c.address));
        App().Tags().Append(speed);
        // Gives -1 when the file no longer parses or its body is too short, so a lost setting
        // fails the comparison instead of reading out of range.
        const auto bodyByte = [&drivers, &c]() -> int {
            const std::optional<PlcAttributeFile> atr = PlcAttributeFile::Parse(ReadWholeFile(drivers.AtrPath(1)));
            return atr && atr->body.size() > c.bodyOffset ? int(atr->body[c.bodyOffset]) : -1;
        };
        std::optional<PlcAttributeFile> atr = PlcAttributeFile::Parse(ReadWholeFile(drivers.AtrPath(1)));
        ASSERT_TRUE(atr);
        ASSERT_GT(atr->body.size(), c.bodyOffset);
        // The chosen value must differ from the default, otherwise surviving the steps would prove
        // nothing.
        ASSERT_NE(atr->body[c.bodyOffset], c.value);
        atr->body[c.bodyOffset] = c.value;
        WriteWholeFile(drivers.AtrPath(1), atr->Bytes());

        // Marks tags as modified so the save writes the project, and with it the attribute file.
        App().TagsModified = true;
        ASSERT_TRUE(App().SaveProject()) << Joined(Shown());
        EXPECT_EQ(bodyByte(), c.value) << "save";
        ASSERT_TRUE(App().CloseProject());
        ASSERT_TRUE(App().OpenProjectFile(file)) << Joined(Shown());
        EXPECT_EQ(bodyByte(), c.value) << "reopen";

        m_test.Ui().QueueAnswers({MessageBoxButton::No});
        ASSERT_TRUE(Write().success) << Joined(Shown());
        ASSERT_TRUE(App().CloseProject());
        ASSERT_TRUE(DownloadAndOpen()) << Joined(Shown());
        EXPECT_EQ(bodyByte(), c.value) << "read back";
        ASSERT_NE(App().Tags().FindTagByIndex(1), nullptr);
        // The address is rebuilt from map data on read back and must match the validated one.
        EXPECT_EQ(App().Tags().FindTagByIndex(1)->address, speed.address);
        ASSERT_TRUE(App().CloseProject());
        m_test.Ui().Clear();
    }
}

// An expression tag without compiled words (its words did not compile when
// the file was read) stops a write before the marquee is touched.
TEST_F(ProjectReadTest, AnUncompiledExpressionStopsTheWriteBeforeTheMarqueeIsCleared)
{
    RunningSim sim({});
    UseSim(sim);
    App().SetDeviceType(kOndrel);
    ASSERT_TRUE(App().OpenProjectFile(ProjectFile(), kModbusRtu));
    SeedMarquee();
    App().Tags().Append(Internal(1, "LIMIT", SIGNED_INT_16));
    CTagList broken = Expression(2, "BROKEN", QStringLiteral("LIMIT + 1"), 0);
    broken.operandWords = {26, 1, 2, 27, 1};  // LIMIT ) 1
    ASSERT_FALSE(Compile(broken));
    // Clearing the compiled form stands for a file whose expression failed to compile when it was
    // read.
    broken.compiledExpression.clear();
    App().Tags().Append(broken);
    m_test.Ui().Clear();

    const ProjectWriteResult result = Write();

    EXPECT_FALSE(result.success);
    EXPECT_EQ(Shown(), QStringList{MessageText(IDS_ERR_E10_EXPRESSION_NOT_COMPILED, QStringLiteral("BROKEN"))});
    // No status text means not one read or write step started.
    EXPECT_TRUE(m_status.isEmpty()) << Joined(m_status);
    // The marquee still runs what it had.
    EXPECT_EQ(MarqueeMessages(false), std::vector<quint16>{900});
}

}  // namespace
