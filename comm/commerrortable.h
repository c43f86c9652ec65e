#pragma once

#include <QString>
#include <optional>

// The numbered message a communication status is shown with, if it has one.
std::optional<int> CommErrorMessageId(int status);

// The whole text of the error box for a status. command's low byte names the
// command that failed (0: none); detail is the connection's extra text about
// the failure. A status without a message shows C03: the links turn every
// failed system call into a status of the table, so none has a system cause
// left to name. Empty for status 0.
QString CommErrorBoxText(int status, int command, const QString& detail, const QString& productName);
