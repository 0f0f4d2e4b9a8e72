// ChatVisit (`--visit chat`): opens the chat panel with the table's chat button "bnt_chat_text",
// saves chat.png once the panel has slid in, taps an emoji row (the bots send one after each hand
// with texas-server --bot-chat 1), which puts the emoji's name into the input box, sends it with
// "btn_send" and saves chat_sent.png once its own row has come back; closes the panel with a touch on
// the table beside it. Needs no scenario.
#pragma once

#include "app/driver/visits/Visit.h"

#include <cstddef>

class ChatVisit : public Visit {
public:
    static constexpr const char* TAG = "ChatVisit";
    static constexpr const char* kName = "chat";

    ChatVisit();

private:
    std::size_t rowsBefore_ = 0;
    float lastX_ = -1e9f; // the history list's place on the screen at the last frame
};
