// ChatBubble: the sizes of the chat panel's rows, pure values apart from any drawing. Texts are set
// at font size 25 and wrapped at `lineMaxWidth` (the width of ten wide characters in that font): a
// text no wider than it stays on one line. A text bubble is the text's width held to 60..lineMaxWidth,
// plus 40, by the text's height plus 20; a text more than 50 points high grows its row by the excess.
// A voice bubble grows by 6 points per whole second of the clip's duration, at most 20 seconds
// (120 points); its time label reads the whole seconds and a double quote (5 s: 5"). A text may be sent
// while its one-line width is at most twice lineMaxWidth. Any thread.
#pragma once

#include <string>

struct ChatBubble {
    static constexpr const char* TAG = "ChatBubble";
    static constexpr float kFontSize = 25;
    static constexpr const char* kMeasureText = "喔喔喔喔喔喔喔喔喔喔";
    static constexpr float kVoicePointsPerSecond = 6;
    static constexpr int kVoiceWidestSeconds = 20;
    static constexpr float kTextNarrowest = 60;
    static constexpr float kTextMarginX = 40;
    static constexpr float kTextMarginY = 20;
    static constexpr float kRowTextHeight = 50;

    struct TextBox {
        float width = 0;
        float height = 0;
        float rowGrowth = 0; // what the row grows by for a tall text
    };

    static bool fitsOneLine(float oneLineWidth, float lineMaxWidth) { return oneLineWidth <= lineMaxWidth; }
    static bool sendable(float oneLineWidth, float lineMaxWidth) { return oneLineWidth <= 2 * lineMaxWidth; }
    // The bubble of a text drawn `textWidth` by `textHeight`.
    static TextBox textBox(float textWidth, float textHeight, float lineMaxWidth);
    // Whole seconds of a duration (negative ones count as 0).
    static int wholeSeconds(double seconds);
    static float voiceGrowth(double seconds);
    static std::string voiceLabel(double seconds);
};
