// BetButton: one button of the own action bar (fold, check, call, the quick raises, raise, confirm,
// all-in) over a layout button: a label image of its set, an amount label, an optional countdown ring,
// and the four touch callbacks. A touch that begins on a disabled button is refused; a release of an
// enabled one runs callEnded and then plays "BTN". Its countdown runs on its own node and dies with
// it. It registers no push events and never writes the model itself. Frame-loop thread only.
#pragma once

#include "engine/core/Node.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace table {

class BetButton {
public:
    static constexpr const char* TAG = "BetButton";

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

    void updateWithData(const Callbacks& callbacks);
    void updateWithTextRes(const std::string& image, int set);
    void updateTextResByEnable(bool enabled);
    // The amount on the label (fitted to 65 wide, font at most 23); with allIn the label says "ALL IN".
    void updateWithNumber(int64_t n, bool allIn = false);
    void setBtnEnabled(bool enabled, bool withText = false);
    void addCountDown(const CountDown& countDown);
    // True when a countdown was running.
    bool removeCountDown();
    void resetRemainTime(double seconds);
    int getRemainTime() const;
    void setCallBegan(Call f);
    void setCallMoved(Call f);
    void setCallEnded(Call f);
    void setCallCancel(Cancel f);
    void setCallBack(const Callbacks& callbacks);
    int64_t getNumber() const { return number_; }
    const std::shared_ptr<eng::Node>& node() const { return node_; }

private:
    std::shared_ptr<eng::Node> node_;
    Callbacks callbacks_;
    int64_t number_ = 0;
    int set_ = 0;
};

} // namespace table
