// EmojiVisit (`--visit emoji`): opens the emoji panel with the table's emoticon button
// "bnt_chat_face", saves emoji_panel.png once it has come up (found by its class name "FaceInDesk"), taps
// emoji 3, which sends it and closes the panel, and saves emoji_sent.png once the message has come back to
// the player's own seat. Needs no scenario.
#pragma once

#include "app/driver/visits/Visit.h"

#include <cstddef>

class EmojiVisit : public Visit {
public:
    static constexpr const char* TAG = "EmojiVisit";
    static constexpr const char* kName = "emoji";

    EmojiVisit();

private:
    std::size_t chatsBefore_ = 0;
    float lastY_ = -1e9f; // emoji 3's height on the screen at the last frame
};
