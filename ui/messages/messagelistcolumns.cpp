/*
 * Holds the fixed heading and default pixel width of each column of the two message lists: ten for
 * messages and eight for power-up messages. An entry's index is its column number.
 */
#include "ui/messages/messagelistcolumns.h"

namespace {

constexpr MessageListColumn kMessageColumns[] = {
    {"Message #", 50},      {"Tag Name", 150},      {"Active Text", 175},   {"InActive Text", 175},
    {"Msg Type", 75},       {"Tag Datatype", 120},  {"Active State", 90},   {"Minimum Value", 70},
    {"Maximum Value", 70},  {"Marquee or Marquee Group Name", 70},
};

constexpr MessageListColumn kPowerUpColumns[] = {
    {"Message #", 50},      {"Active Text", 175},   {"Group #", 125},       {"Unit #", 125},
    {"Enable Scroll", 75},  {"Clear Display", 75},  {"Center Message", 75}, {"Blink Message", 50},
};

}  // namespace

// The span covers a whole static array, so it stays valid for the program's lifetime.
std::span<const MessageListColumn> MessageListColumns(bool powerUp)
{
    if (powerUp)
        return kPowerUpColumns;
    return kMessageColumns;
}
