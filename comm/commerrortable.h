#pragma once

#include <QString>
#include <optional>

// The numbered message a communication status is shown with, if it has one.
std::optional<int> CommErrorMessageId(int status);

// The whole text of the error box for a status. command's low byte names the
// command that failed (0: none); detail is the connection's extra text about
// the failure; systemError is errno, used only for a status without a message.
// Empty for status 0.
QString CommErrorBoxText(int status, int command, const QString& detail, int systemError,
                         const QString& productName);
