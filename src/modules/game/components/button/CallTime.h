// CallTime: the time-bank button over the layout panel "pan_calltime": the button "bnt_calltime" with
// the image of one use's length "img_second" (20 s, else 60 s, chosen once from the desk's `call_time`),
// the coin "img_calltimecoin" and the price label "lbl_calltime", centred once in the panel. The
// price is the room's `call_time_gold_list` entry at `call_time_count` + 1 of the own play info, else
// the room's `call_time_gold`, as a formatted amount. A press raises USER_CALL_TIME (no payload); the
// table controller sends the request and the view decides when the button shows. Reads the desk model
// and the configuration, writes nothing. Destroying it takes its listener off the button.
// Frame-loop thread only.
#pragma once

#include "engine/core/Node.h"

#include <cstdint>
#include <memory>
#include <string>

namespace eng::ui {
class Button;
class ImageView;
class Text;
} // namespace eng::ui

namespace table {

class CallTime {
public:
    static constexpr const char* TAG = "CallTime";
    static constexpr int TOTAL_CALLTIME_20 = 20;
    static constexpr int TOTAL_CALLTIME_60 = 60;

    explicit CallTime(std::shared_ptr<eng::Node> node);
    ~CallTime();
    CallTime(const CallTime&) = delete;
    CallTime& operator=(const CallTime&) = delete;

    void setVisible(bool visible);
    bool isVisible() const;
    void updateCallTimeCost();
    void setBtnCanTouch(bool on);
    bool canTouch() const;
    // The price of the next use from the desk model and the room.
    static int64_t nextPrice();
    const std::shared_ptr<eng::Node>& node() const { return node_; }
    std::shared_ptr<eng::ui::Button> button() const { return btn_; }

private:
    std::shared_ptr<eng::Node> node_;
    std::shared_ptr<eng::ui::Button> btn_;
    std::shared_ptr<eng::ui::ImageView> imgSecond_, imgCoin_;
    std::shared_ptr<eng::ui::Text> lblCost_;
};

} // namespace table
