#pragma once

#include <QStringList>
#include <optional>
#include <vector>

class CBZMsgList;
class CCorvelMarqueeApp;

// The system clipboard's side of "Copy Messages" and "Paste Messages...".
// Copied messages go there as tab-separated rows in the columns of the
// message file, so that a spreadsheet pastes them into cells; rows copied
// from a spreadsheet paste back as messages.

// Puts the messages, with the header row, on the system clipboard, marked as
// this editor's copy of messages of the kind.
void PutMessagesOnSystemClipboard(CCorvelMarqueeApp& app, const CBZMsgList& messages, bool powerUp);
// Rows of messages another program put on the system clipboard; none when it
// holds this editor's own copy or no row that begins with a message number.
std::optional<std::vector<QStringList>> ForeignMessageRows();
// Whether "Paste Messages..." has something to paste for the kind.
bool CanPasteMessages(CCorvelMarqueeApp& app, bool powerUp);
