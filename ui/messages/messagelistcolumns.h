#pragma once

#include <span>

// One column of a message list: its heading and default width in pixels.
struct MessageListColumn {
    const char* heading;
    int defaultWidth;
};

// The columns of the messages list, or of the power-up messages list; their
// positions are the column numbers the message list sorts by.
std::span<const MessageListColumn> MessageListColumns(bool powerUp);
