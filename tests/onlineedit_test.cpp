// On-line editing against the simulated marquee: a changed message, deleted
// messages, the tag database before a message, the attributes, the clock in
// 12-hour form, and the command-line verbs that do the same.
#include <QFile>
#include <gtest/gtest.h>

#include "base/messageids.h"
#include "base/showmessage.h"
#include "comm/clockrecord.h"
#include "comm/onlineedit.h"
#include "project/projectfilename.h"
#include "marqueetransferfixture.h"

namespace {

// Extends the marquee transfer fixture; each COnlineEdit made by Edit reports its status lines
// into m_status, so tests can compare the whole sequence of messages shown while sending.
class OnlineEditTest : public MarqueeTransferTest {
protected:
    COnlineEdit Edit(CCommInterface& comm)
    {
        COnlineEdit edit(App(), comm);
        edit.SetStatusSink([this](const QString& text) { m_status << text; });
        return edit;
    }

    // The text of the message the marquee holds under that number, empty when none.
    QByteArray MarqueeMessage(quint16 number)
    {
        // A fresh interface per read keeps the lookup apart from the one a test is sending with.
        CCommInterface comm;
        return comm.ReadMessage(number).value_or(QByteArray());
    }

    // An extra internal tag appended to make the project's tag database differ from the one the
    // marquee holds.
    static CTagList InternalTag()
    {
        CTagList tag;
        tag.index = 1;
        tag.name = QStringLiteral("SPEED");
        tag.tagType = TAG_TYPE_INTERNAL;
        tag.dataType = UNSIGNED_INT_16;
        tag.hasInitialValue = true;
        return tag;
    }
};

TEST_F(OnlineEditTest, AChangedMessageReplacesTheOneInTheMarquee)
{
    RunningSim sim({});
    UseSim(sim);
    OpenProject(kOndrel, 2, 1);
    SeedMarquee();
    CBZMsg changed = Message(900);
    changed.activeText.SetText(QByteArrayLiteral("CONVEYOR JAMMED"));

    CCommInterface comm;
    ASSERT_TRUE(Edit(comm).SendMessage(changed, false)) << Joined(Shown());
    CBZMsg powerUp = Message(7);
    ASSERT_TRUE(Edit(comm).SendMessage(powerUp, true)) << Joined(Shown());

    EXPECT_TRUE(MarqueeMessage(900).contains("CONVEYOR JAMMED"));
    EXPECT_FALSE(MarqueeMessage(900).contains("LINE 900"));
    // Message 7 sent as a power-up message is listed under 65007 in the marquee's power-up
    // numbering.
    EXPECT_EQ(MarqueeMessages(true), (std::vector<quint16>{65007}));
    EXPECT_EQ(Joined(m_status), "Sending Message to Marquee....\nSending Power-Up Message to Marquee....");
    EXPECT_TRUE(Shown().isEmpty()) << Joined(Shown());
}

TEST_F(OnlineEditTest, AChangedTagDatabaseGoesFirstAndIsSavedIntoTheWorkingSet)
{
    RunningSim sim({});
    UseSim(sim);
    OpenProject(kOndrel, 1, 0);
    App().Tags().Append(InternalTag());
    App().TagsModified = true;
    const QString tagFile = GetProjectFileName(App().CurrentProjectPath(), ProjectFileType::TAG_DATABASE);
    // The tag file is deleted so that its reappearance proves the send saved the database first.
    QFile::remove(tagFile);

    CCommInterface comm;
    ASSERT_TRUE(Edit(comm).SendMessage(Message(5), false)) << Joined(Shown());

    EXPECT_EQ(Joined(m_status), "Saving tag database before writing to Marquee...\n"
                                "Writing tag database to Marquee...\n"
                                "Sending Message to Marquee....");
    EXPECT_FALSE(App().TagsModified);
    EXPECT_TRUE(QFile::exists(tagFile));
    const QString image = m_test.Path(QStringLiteral("temp/tags.$ap"));
    CCommInterface reader;
    // Reading the database back into a temporary image file shows the marquee now holds one.
    ASSERT_TRUE(reader.ReadTagDatabase(image));
    EXPECT_GT(QFile(image).size(), 0);

    // Unchanged since, the next message goes alone.
    m_status.clear();
    ASSERT_TRUE(Edit(comm).SendMessage(Message(6), false));
    EXPECT_EQ(Joined(m_status), "Sending Message to Marquee....");
}

TEST_F(OnlineEditTest, ATagDatabaseTheMarqueeRefusesStopsTheMessageAndStaysMarked)
{
    // The simulator is started to fail one command with a set status; here the refusal stops the
    // tag database write, so the message never leaves.
    RunningSim sim({QStringLiteral("--fail-command"), QStringLiteral("97"), QStringLiteral("--status"),
                    QStringLiteral("6")});
    UseSim(sim);
    OpenProject(kOndrel, 1, 0);
    App().Tags().Append(InternalTag());
    App().TagsModified = true;

    CCommInterface comm;
    EXPECT_FALSE(Edit(comm).SendMessage(Message(5), false));

    // The database keeps its modified mark, so a later send tries the tag database again.
    EXPECT_TRUE(App().TagsModified);
    EXPECT_TRUE(MarqueeMessages(false).empty());
    ASSERT_FALSE(Shown().isEmpty());
    EXPECT_TRUE(Shown().first().startsWith(QStringLiteral("Error C29"))) << Joined(Shown());
    EXPECT_FALSE(m_status.contains(QStringLiteral("Sending Message to Marquee....")));
}

TEST_F(OnlineEditTest, DeletedMessagesLeaveTheMarqueeByTheirOwnNumbering)
{
    RunningSim sim({});
    UseSim(sim);
    OpenProject(kOndrel, 0, 0);
    CCommInterface comm;
    // Messages 3, 4 and 5 go in as normal messages and 3 again as a power-up message, so the two
    // numberings both hold a 3.
    for (const int number : {3, 4, 5})
        ASSERT_TRUE(comm.WriteMessage(Message(number), false, App().Tags()));
    ASSERT_TRUE(comm.WriteMessage(Message(3), true, App().Tags()));

    // Each delete returns the numbers it removed; deleting normal 3 and 5 leaves 4, and the
    // power-up 3 goes on its own.
    EXPECT_EQ(Edit(comm).DeleteMessages({3, 5}, false), (std::vector<quint16>{3, 5}));
    EXPECT_EQ(Edit(comm).DeleteMessages({3}, true), (std::vector<quint16>{3}));

    EXPECT_EQ(MarqueeMessages(false), (std::vector<quint16>{4}));
    EXPECT_TRUE(MarqueeMessages(true).empty());
    EXPECT_EQ(Joined(m_status), "Deleting Message Screen from Marquee...\n"
                                "Deleting Power-Up Messages Screen from Marquee...");
}

TEST_F(OnlineEditTest, ADeleteTheMarqueeRefusesIsNamedAndTheNextOneIsTried)
{
    RunningSim sim({QStringLiteral("--fail-command"), QStringLiteral("50"), QStringLiteral("--status"),
                    QStringLiteral("7")});
    UseSim(sim);
    OpenProject(kOndrel, 0, 0);

    CCommInterface comm;
    // An empty result means neither number was deleted; the loop still tries 9 after 8 fails.
    EXPECT_TRUE(Edit(comm).DeleteMessages({8, 9}, true).empty());

    const QStringList shown = Shown();
    // Each refused number shows three boxes ending in an Error C20 that names the screen and the
    // number, so two numbers give six; shown[3] and shown[4] are not checked.
    ASSERT_EQ(shown.size(), 6) << Joined(shown);
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("Error C31")));
    EXPECT_EQ(shown[1], QStringLiteral("Error C12: Unable to message from Marquee."));
    EXPECT_EQ(shown[2], QStringLiteral("Error C20:  Unable to delete message Power-Up Messages Screen # 8 from the Marquee."));
    EXPECT_EQ(shown[5], QStringLiteral("Error C20:  Unable to delete message Power-Up Messages Screen # 9 from the Marquee."));
}

TEST_F(OnlineEditTest, TheAttributesReachTheMarquee)
{
    RunningSim sim({});
    UseSim(sim);
    OpenProject(kOndrel, 0, 0);
    CCommInterface comm;
    ASSERT_TRUE(Edit(comm).SendAttributes());
    const QString path = m_test.Path(QStringLiteral("temp/attributes.$mq"));
    ASSERT_TRUE(comm.ReadProjectAttributes(path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray record = App().Attributes().BuildRecord(App().IsExtendedDevice());
    const QByteArray read = file.readAll();
    ASSERT_EQ(read.size(), record.size());
    // The last two bytes are the checksum the send put in.
    EXPECT_EQ(read.left(record.size() - 2).mid(2), record.left(record.size() - 2).mid(2));
    EXPECT_EQ(Joined(m_status), "Writing project attributes to Marquee...");
}

TEST_F(OnlineEditTest, OnePmFiveInTwelveHourFormTravelsAsHourByte0x81)
{
    RunningSim sim({});
    UseSim(sim);
    const ClockRecord clock =
        ClockRecord::FromDateTime(QDateTime(QDate(2026, 3, 4), QTime(13, 5, 9)), /*twentyFourHour=*/false);
    // 13:05:09 in 12-hour form makes hour 13 − 12 = 1 with the afternoon bit 0x80 set, giving
    // 0x81, followed by 0x05 and 0x09 for the minute and second.
    EXPECT_EQ(clock.Bytes(), QByteArray::fromHex("00" "81" "05" "09" "03" "04" "1a"));

    CCommInterface comm;
    ASSERT_TRUE(comm.SetClock(clock.Bytes()));
    const std::optional<QByteArray> read = comm.ReadClock();
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(quint8(read->at(0)), 0);
    EXPECT_EQ(quint8(read->at(1)), 0x81);
    const std::optional<ClockRecord> parsed = ClockRecord::Parse(*read);
    ASSERT_TRUE(parsed.has_value());
    // The afternoon bit is cleared before display: the 12-hour clock shows 01.
    EXPECT_TRUE(parsed->TimeText().startsWith(QStringLiteral("01:05:"))) << parsed->TimeText().toStdString();
}

TEST_F(OnlineEditTest, TheToolSendsAndDeletesOneMessage)
{
    RunningSim sim({});
    UseSim(sim);
    SaveProjectFile(3);
    const QString connection = QStringLiteral("tcp:127.0.0.1:%1").arg(sim.Port());

    // The tool reaches the simulator through the tcp connection on its port; the result line goes
    // to standard output and the status texts to standard error.
    const ToolResult sent = RunTool({QStringLiteral("--no"), QStringLiteral("marquee"), QStringLiteral("send-message"),
                                     ProjectFile(), QStringLiteral("2"), QStringLiteral("--connection"), connection});
    ASSERT_EQ(sent.exitCode, 0) << sent.err.toStdString();
    EXPECT_EQ(sent.out, QStringLiteral("sent message 2\n"));
    EXPECT_TRUE(sent.err.contains(QStringLiteral("Sending Message to Marquee....")));
    EXPECT_EQ(MarqueeMessages(false), (std::vector<quint16>{2}));
    EXPECT_TRUE(MarqueeMessage(2).contains("LINE 2 STOPPED"));

    const ToolResult deleted = RunTool({QStringLiteral("--no"), QStringLiteral("marquee"),
                                        QStringLiteral("delete-message"), QStringLiteral("2"),
                                        QStringLiteral("--connection"), connection});
    ASSERT_EQ(deleted.exitCode, 0) << deleted.err.toStdString();
    EXPECT_EQ(deleted.out, QStringLiteral("deleted message 2\n"));
    EXPECT_TRUE(MarqueeMessages(false).empty());
}

TEST_F(OnlineEditTest, TheToolRefusesWhatItCannotSend)
{
    RunningSim sim({QStringLiteral("--fail-command"), QStringLiteral("50"), QStringLiteral("--status"),
                    QStringLiteral("7")});
    UseSim(sim);
    SaveProjectFile(1);
    const QString connection = QStringLiteral("tcp:127.0.0.1:%1").arg(sim.Port());
    // Every verb is wrapped with the same leading options and the simulator's connection.
    const auto run = [&](QStringList verb) {
        return RunTool(QStringList{QStringLiteral("--no"), QStringLiteral("marquee")} + verb +
                       QStringList{QStringLiteral("--connection"), connection});
    };
    struct Case {
        QStringList verb;
        int exitCode;
    };
    // Exit code 2 is expected for number 0, for 501 with --power-up, for a non-number and for no
    // number at all. Exit code 1 is expected for a number not in the file, a missing project file
    // and the marquee's refusal.
    const Case cases[] = {
        {{QStringLiteral("send-message"), ProjectFile(), QStringLiteral("9")}, 1},          // not in the file
        {{QStringLiteral("send-message"), QStringLiteral("/nowhere.vlx"), QStringLiteral("1")}, 1},
        {{QStringLiteral("send-message"), ProjectFile(), QStringLiteral("0")}, 2},
        {{QStringLiteral("delete-message"), QStringLiteral("501"), QStringLiteral("--power-up")}, 2},
        {{QStringLiteral("delete-message"), QStringLiteral("x")}, 2},
        {{QStringLiteral("delete-message")}, 2},
        {{QStringLiteral("delete-message"), QStringLiteral("1")}, 1},                     // the marquee refuses
    };
    for (const Case& c : cases) {
        const ToolResult result = run(c.verb);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.verb.join(u' ').toStdString() << '\n' << result.err.toStdString();
    }
    // None of the refused runs left a message in the marquee.
    EXPECT_TRUE(MarqueeMessages(false).empty());
}

}  // namespace
