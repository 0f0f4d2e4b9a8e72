// MentionRule: whether the player may address another user in the desk chat, which shows the chat
// panel's mention button and the player card's "@" button: the room owner when somebody other than
// the owner is seated; anybody else when seated (a status above USER_STATE_STAND, at most
// USER_STATE_OCCUPY_LEAVE) with somebody else seated. Reads the desk model only; frame-loop thread.
#pragma once

#include <cstdint>
#include <optional>

class Desk;

bool mentionAllowed(const Desk& desk, std::optional<int64_t> me);
