/*
 * Computes bubble sizes and labels from plain numbers, with both voice functions going through
 * wholeSeconds so that they round alike.
 */
#include "modules/game/oxacomponents/ChatBubble.h"

#include <algorithm>
#include <cmath>

ChatBubble::TextBox ChatBubble::textBox(float textWidth, float textHeight, float lineMaxWidth) {
    TextBox box;
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp
    // requires. A text 30 wide gives 60 + 40 = 100.
    box.width = std::clamp(textWidth, kTextNarrowest, std::max(lineMaxWidth, kTextNarrowest)) + kTextMarginX;
    box.height = textHeight + kTextMarginY;
    box.rowGrowth = std::max(0.0f, textHeight - kRowTextHeight);
    return box;
}

int ChatBubble::wholeSeconds(double seconds) {
    if (!std::isfinite(seconds) || seconds <= 0) {
        return 0;
    }
    // Limited before the cast so that the value fits an int.
    return static_cast<int>(std::min(std::floor(seconds), 1e6));
}

float ChatBubble::voiceGrowth(double seconds) {
    // Only the growth stops at 20 seconds: a 45 second clip grows by 120 but is still labelled 45.
    return kVoicePointsPerSecond * static_cast<float>(std::min(wholeSeconds(seconds), kVoiceWidestSeconds));
}

std::string ChatBubble::voiceLabel(double seconds) {
    return std::to_string(wholeSeconds(seconds)) + "\"";
}
