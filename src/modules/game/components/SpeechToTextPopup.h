// SpeechToTextPopup: the speech recognizer's popup, a node the size of its background picture
// (stt_tip_bg, centred). Recording mode: the microphone with its bottom-left corner at (60, 90), the
// volume picture of the level (stt_volume_level, 5 at first) 18 points right of it at the same height,
// and the seconds counter, a digit atlas (stt_numbers, 28 x 47 cells from ".") reading "<n>." with its
// bottom centre at (half the width + 14, 30). Tip mode: the tip icon with its bottom centre at (half
// the width, 80) and the tip picture (the one given, else stt_lbl_max_time) centred at (half the
// width, 30); the popup hides itself TIP_TIME after a reload into tip mode. Nothing in the system makes
// one: the recognizer it matches is started by no control. Frame-loop thread only.
#pragma once

#include "engine/core/Node.h"

#include <memory>
#include <string>

namespace eng {
class Label;
class Sprite;
} // namespace eng

namespace table {

class SpeechToTextPopup : public eng::Node {
public:
    static constexpr const char* TAG = "SpeechToTextPopup";
    static constexpr int RECORD_MODE = 0;
    static constexpr int TIP_MODE = 1;
    static constexpr int MAX_VOLUME = 5;
    static constexpr float TIP_TIME = 2;
    static constexpr float MICROPHONE_X = 60;
    static constexpr float MICROPHONE_Y = 90;
    static constexpr float VOLUME_GAP = 18;
    static constexpr int DIGIT_WIDTH = 28;
    static constexpr int DIGIT_HEIGHT = 47;
    static constexpr float COUNTER_SHIFT = 14;
    static constexpr float COUNTER_Y = 30;
    static constexpr float TIP_ICON_Y = 80;
    static constexpr float TIP_Y = 30;

    struct Options {
        int mode = RECORD_MODE;
        std::string tip; // a picture path; empty for the default tip
    };

    static std::shared_ptr<SpeechToTextPopup> create(const Options& options);

    // Removes the pictures, stops the actions and builds the mode anew.
    void reload(int mode, const std::string& tip = {});
    // A level of 0..MAX_VOLUME, in recording mode; anything else changes nothing.
    void refreshVolume(int level);
    // The counter reads the seconds followed by "." (recording mode).
    void refreshTime(int seconds);
    void show();
    // Recording mode: stops the actions and hides; tip mode hides by itself and ignores it.
    void hide();

    int mode() const { return mode_; }
    std::shared_ptr<eng::Sprite> volumePicture() const { return volume_; }
    std::shared_ptr<eng::Label> counter() const { return counter_; }

private:
    int mode_ = RECORD_MODE;
    std::shared_ptr<eng::Sprite> volume_;
    std::shared_ptr<eng::Label> counter_;
};

} // namespace table
