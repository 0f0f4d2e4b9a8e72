// SpeechToText: the speech recognizer, made idle when the common utilities load; nothing in the
// system starts a recognition. Frame-loop thread only.
#pragma once

#include "res/config/GameStatus.h"

class SpeechToText {
public:
    static constexpr const char* TAG = "SpeechToText";

    static SpeechToText& get();
    static void reset();

    int status() const { return status_; }

private:
    int status_ = SpeechToTextStatus::STT_END_WORK;
};
