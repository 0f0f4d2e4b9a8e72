// DialogAuthority: the banner of a buy-in that waits for the room owner's approval, a layer built from
// the layout GameRes.gameAuthorityInJson whose child `panel` (holding `label_tips`) starts just above
// the top of the screen. start({timer}) writes GameTxt.string_authority_txt with the seconds left;
// with seconds left the panel slides down 115 points in 0.2 s and then counts down once a second
// (the first drop 1.2 s after the start). When the count reaches 0 (or the banner was started
// without time) the banner expires: it asks its owner, the controller that shows it, to remove it
// (AuthorityController::bannerExpired), or removes itself when that controller is gone, so no
// controller keeps a banner that left the screen. Its timers run on itself and stop with it.
// Frame-loop thread only.
#pragma once

#include "engine/core/Node.h"

#include <functional>
#include <memory>

namespace eng::ui {
class Text;
class Widget;
} // namespace eng::ui

class AuthorityController;

class DialogAuthority : public eng::Node {
public:
    static constexpr const char* TAG = "DialogAuthority";
    // The node name by which a later controller finds a banner still on the table view.
    static constexpr const char* NODE_NAME = "DialogAuthority";
    static constexpr float PANEL_START_Y = 1372; // on the design screen of height 1334
    static constexpr float SLIDE = 115;
    static constexpr float SLIDE_TIME = 0.2f;

    static std::shared_ptr<DialogAuthority> create();

    // Starts the banner with the seconds the buy-in waits.
    void initWithData(int timer);
    // Off the screen with clean-up (its timers stop).
    void remove();
    // The controller that removes it when it expires; may change while it counts.
    void setOwner(const std::weak_ptr<AuthorityController>& owner) { owner_ = owner; }

    int secondsLeft() const { return secondsLeft_; }
    const std::shared_ptr<eng::ui::Widget>& panel() const { return panel_; }
    const std::shared_ptr<eng::ui::Text>& label() const { return label_; }

private:
    void showSeconds();
    void tick();
    void expire();

    int secondsLeft_ = 0;
    std::weak_ptr<AuthorityController> owner_;
    std::shared_ptr<eng::ui::Widget> root_;
    std::shared_ptr<eng::ui::Widget> panel_;
    std::shared_ptr<eng::ui::Text> label_;
};
