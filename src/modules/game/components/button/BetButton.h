// BetButton: one button of the own action bar (fold, check, call, the quick raises, raise, confirm,
// and the raise slider's track, thumb and catcher) over a layout widget: a label image of its set
// (child "text"), an amount label (child "lbl_num", optional), an optional countdown ring, and the four
// touch callbacks. A touch that begins on a disabled button is refused; a release of an enabled one
// runs callEnded and then plays "BTN"; a cancel of an enabled one runs callCancel.
// The countdown ring (Display::addCountDown) sits on the button node: its whole-second counter
// `remainTime` starts one below the time left and drops as the time left falls below it; when the
// time left falls below 9, 4, 3, 2 and 1 s the device vibrates 500 ms and "G_ALARM" plays; once no
// time is left `endCall` runs on that frame and on every later frame until the ring is removed.
// The button holds its widget; destroying the button takes its listener and ring off the widget, so
// no callback runs after it.
// Frame-loop thread only.
#pragma once

#include "engine/core/Node.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class CountDown;
namespace eng::ui {
class ImageView;
class Text;
class Widget;
} // namespace eng::ui

namespace table {

class BetButton {
public:
    static constexpr const char* TAG = "BetButton";
    static constexpr float NUMBER_WIDTH = 65;
    static constexpr int NUMBER_FONT = 23;
    static constexpr int COUNTDOWN_Z = 10;
    static constexpr int VIBRATE_MS = 500;
    static constexpr const char* ALL_IN_TEXT = "ALL IN";

    using Call = std::function<void(const std::shared_ptr<eng::Node>& widget, const eng::Vec2& point)>;
    using Cancel = std::function<void(const std::shared_ptr<eng::Node>& widget)>;
    struct Callbacks {
        Call callBegan, callEnded, callMoved;
        Cancel callCancel;
    };
    struct CountDown {
        double defaultTime = 0;
        double remainTime = 0;
        std::function<void()> endCall;
    };

    explicit BetButton(std::shared_ptr<eng::Node> node);
    ~BetButton();
    BetButton(const BetButton&) = delete;
    BetButton& operator=(const BetButton&) = delete;

    // Sets the callbacks and enables the button.
    void updateWithData(const Callbacks& callbacks);
    void updateWithTextRes(const std::string& image, int set);
    // The label image of the button's set in its enabled or "_unsel" form, and the amount colour.
    void updateTextResByEnable(bool enabled);
    // The amount on the label (fitted to 65 wide, font at most 23); with allIn the label image hides
    // and the label says "ALL IN".
    void updateWithNumber(int64_t n, bool allIn = false);
    void setBtnEnabled(bool enabled, bool withText = false);
    void addCountDown(const CountDown& countDown);
    // True when a countdown was running.
    bool removeCountDown();
    // Restarts a running countdown with `seconds` left and that as its full length.
    void resetRemainTime(double seconds);
    // Whole seconds left on the countdown, 0 when none runs.
    int getRemainTime() const;
    // Seconds of the running countdown already gone, or nothing when none runs.
    std::optional<double> countDownGone() const;
    void setCallBegan(Call f);
    void setCallMoved(Call f);
    void setCallEnded(Call f);
    void setCallCancel(Cancel f);
    void setCallBack(const Callbacks& callbacks);

    int64_t getNumber() const { return number; }
    int getIndex() const { return index.value_or(1); }
    bool isEnabled() const { return bolEnabled; }
    bool hasCountDown() const { return handlerCountDown != nullptr; }
    const std::shared_ptr<eng::Node>& node() const { return node_; }
    // The label images of a set (1 to 7), enabled or disabled; a set outside counts as 1.
    static std::string setImageKey(int set, bool enabled);

    // The amount the button stands for; the label set (1 to 7, absent counts as 1); the slot in the
    // bar (quick raises, call and check carry it).
    int64_t number = 0;
    std::optional<int> index;
    std::optional<int> _index;
    bool bolEnabled = true;
    int remainTime = 0;

private:
    void onTouch(int type);
    void countSeconds(double left);

    std::shared_ptr<eng::Node> node_;
    std::shared_ptr<eng::ui::Widget> widget_;
    std::shared_ptr<eng::ui::ImageView> imgText;
    std::shared_ptr<eng::ui::Text> lblNumber;
    Callbacks callbacks_;
    std::shared_ptr<::CountDown> handlerCountDown;
    std::function<void()> endCall_;
};

} // namespace table
