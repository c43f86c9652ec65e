#pragma once

#include <QStringList>
#include <optional>

class CCorvelMarqueeApp;

// The on-line operations of "vellix marquee": monitor, set-tag, memtest,
// ethernet, group-unit, firmware and upload-driver. None when the arguments
// name none of them; otherwise the exit status.
std::optional<int> RunOnlineMarqueeCommand(CCorvelMarqueeApp& app, const QStringList& arguments);

// The usage lines of those operations.
const char* OnlineMarqueeUsage();
