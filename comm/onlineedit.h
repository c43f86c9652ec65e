#pragma once

#include <QString>
#include <functional>
#include <vector>

#include <QtGlobal>

class CBZMsg;
class CCommInterface;
class CCorvelMarqueeApp;

// Keeps the marquee of an on-line session in step with the edits of its
// project: a changed message, deleted messages, the tag database and the
// project attributes each go out as soon as they are made. Every failure has
// been shown (the command's own message first) when a function returns false.
class COnlineEdit {
public:
    using StatusSink = std::function<void(const QString&)>;

    COnlineEdit(CCorvelMarqueeApp& app, CCommInterface& comm) : m_app(app), m_comm(comm) {}

    void SetStatusSink(StatusSink sink) { m_statusSink = std::move(sink); }

    // The message goes to the marquee, the tag database first when it changed
    // since it was last written (a failure there keeps it marked changed and
    // sends no message).
    bool SendMessage(const CBZMsg& message, bool powerUp);
    // Removes each number from the marquee; a number that cannot be removed
    // is named in C20 and the next one is tried. The numbers removed.
    std::vector<quint16> DeleteMessages(const std::vector<quint16>& numbers, bool powerUp);
    // Saves the tag database into the working set, then writes it and its
    // initial values to the marquee; the changed mark clears only when both worked.
    bool SendTagDatabase();
    // The project attributes record, as the main file holds it.
    bool SendAttributes();

    // "Message Screen" or "Power-Up Messages Screen".
    static QString ScreenName(bool powerUp);
    static QString SendingMessageText(bool powerUp);
    static QString DeletingText(bool powerUp);
    static QString WritingTagDatabaseText() { return QStringLiteral("Writing tag database to Marquee..."); }
    static QString WritingAttributesText() { return QStringLiteral("Writing project attributes to Marquee..."); }

private:
    void Status(const QString& text) const;
    bool SendTagDatabaseIfChanged();

    CCorvelMarqueeApp& m_app;
    CCommInterface& m_comm;
    StatusSink m_statusSink;
};
