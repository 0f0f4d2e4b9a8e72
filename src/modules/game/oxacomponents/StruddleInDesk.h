// StruddleInDesk: the straddle toggle, a small panel with one check box by which the player turns the
// own straddle setting on or off, or, when the player may not straddle, reads why. Nothing in the
// system opens it: the panel host knows no such panel and OPEN_VIEW_STRUDDLE_IN_DESK is never raised.
// Whoever makes it adds it where it stands and calls updateWithData, which fills it from the own
// straddle offer of the desk model (`straddleMy`). Each change of the box sends CMD_SET_STRUDDLE;
// a refused change is toasted with the configured error text and the box goes back to the setting
// it showed before. A tap anywhere raises REMOVE_VIEW_STRUDDLE_IN_DESK; answers after remove are
// dropped. Reads the model, writes none. Frame-loop thread only.
#pragma once

#include "engine/core/Node.h"

#include <cstdint>
#include <memory>
#include <string>

namespace eng::ui {
class CheckBox;
class Widget;
} // namespace eng::ui

class StruddleInDesk : public eng::Node {
public:
    static constexpr const char* TAG = "StruddleInDesk";
    static constexpr float FADE_IN = 0.1f;

    static std::shared_ptr<StruddleInDesk> create();

    // The tip: "struddle_tip_desc_2" at twice the big blind, else "struddle_tip_desc_1" with half
    // the amount; the reason's text "pos_desc_<reason>", empty for a reason without a text.
    static std::string tipFor(int64_t amount, int64_t bigBlind);
    static std::string reasonText(int64_t reason);

    void updateWithData();
    void remove();
    bool ticked() const;

private:
    void build();
    void send(bool on);

    std::shared_ptr<eng::ui::Widget> layout_;
    std::shared_ptr<eng::ui::CheckBox> box_;
    bool removed_ = false;
};
