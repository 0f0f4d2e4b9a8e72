#include "common/SpeechToText.h"

SpeechToText& SpeechToText::get() {
    static SpeechToText s;
    return s;
}

void SpeechToText::reset() {
    get() = SpeechToText{};
}
