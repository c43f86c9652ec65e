/*
 * Sends online edits to the marquee. SendTagDatabase saves the tag file and writes the database to
 * the marquee. Messages are sent only after that database is current. Deletes go one by one, with
 * power-up message numbers shifted into their own range. Project attributes are written as one
 * record. Every step announces itself through the optional status sink.
 */
#include "comm/onlineedit.h"

#include "app/corvelmarqueeapp.h"
#include "base/messageids.h"
#include "base/showmessage.h"
#include "comm/comminterface.h"
#include "messages/bzmsg.h"
#include "project/projectfilename.h"
#include "tags/tagdatabase.h"
#include "tags/tagfile.h"

QString COnlineEdit::ScreenName(bool powerUp)
{
    return MessageText(powerUp ? IDS_WORD_POWERUP_MESSAGES_SCREEN : IDS_WORD_MESSAGE_SCREEN);
}

QString COnlineEdit::SendingMessageText(bool powerUp)
{
    return powerUp ? QStringLiteral("Sending Power-Up Message to Marquee....")
                   : QStringLiteral("Sending Message to Marquee....");
}

QString COnlineEdit::DeletingText(bool powerUp)
{
    return QStringLiteral("Deleting %1 from Marquee...").arg(ScreenName(powerUp));
}

void COnlineEdit::Status(const QString& text) const
{
    if (m_statusSink)
        m_statusSink(text);
}

bool COnlineEdit::SendTagDatabase()
{
    // The tag file on disk is written first. If that fails, nothing goes to the marquee and
    // TagsModified stays set.
    Status(QStringLiteral("Saving tag database before writing to Marquee..."));
    const QString tagFile = GetProjectFileName(m_app.CurrentProjectPath(), ProjectFileType::TAG_DATABASE);
    if (!CTagFile::WriteTagFile(m_app.Tags(), tagFile, m_app.PlcDrivers()))
        return false;
    Status(WritingTagDatabaseText());
    // An empty database has no image; the marquee keeps none either.
    if (!m_app.Tags().IsEmpty() && !m_comm.WriteTagDatabase(m_app.Tags(), m_app.PlcDrivers()))
        return false;
    // The flag is cleared only after both writes succeed, so a failed send is tried again on the
    // next SendTagDatabaseIfChanged.
    m_app.TagsModified = false;
    return true;
}

bool COnlineEdit::SendTagDatabaseIfChanged()
{
    return !m_app.TagsModified || SendTagDatabase();
}

bool COnlineEdit::SendMessage(const CBZMsg& message, bool powerUp)
{
    // A failed database send stops the message from being sent.
    if (!SendTagDatabaseIfChanged())
        return false;
    Status(SendingMessageText(powerUp));
    return m_comm.WriteMessage(message, powerUp, m_app.Tags());
}

std::vector<quint16> COnlineEdit::DeleteMessages(const std::vector<quint16>& numbers, bool powerUp)
{
    std::vector<quint16> deleted;
    Status(DeletingText(powerUp));
    for (const quint16 number : numbers) {
        // Power-up messages live on the marquee at number + kPowerUpNumberOffset. The returned
        // list holds the caller's own numbers, not the shifted ones.
        const quint16 marqueeNumber = powerUp ? quint16(number + kPowerUpNumberOffset) : number;
        // A failed delete shows C20 with the screen name and number, and the loop goes on to the
        // next number.
        if (m_comm.DeleteMessage(marqueeNumber))
            deleted.push_back(number);
        else
            ShowMessage(IDS_ERR_C20_UNABLE_TO_DELETE_MESSAGE, MessageBoxType::IconError, ScreenName(powerUp),
                        int(number));
    }
    return deleted;
}

bool COnlineEdit::SendAttributes()
{
    Status(WritingAttributesText());
    // The attributes record is built in the extended or standard form, according to the device.
    return m_comm.WriteProjectAttributes(m_app.Attributes().BuildRecord(m_app.IsExtendedDevice()));
}
