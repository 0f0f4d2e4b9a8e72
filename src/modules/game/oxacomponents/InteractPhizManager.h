// InteractPhizManager: the player of the emoticons thrown from seat to seat, one instance for the
// whole run (get; reset makes a fresh one at a restart). init registers, for each name of the text
// table's list `phizStrings`, the animation file under the resource key "chat_animation_<name>" with
// the skeletal-animation player, once at start-up, so that a throw only makes nodes.
//
// playArmatureAnimation gives the nodes of one throw, in this order: the skeletal animation (hidden
// at the target until the flight lands), the chicken's second picture (id 2 only), the flying
// picture; the caller adds each to its layer (the table view, at z 21). The picture flies 0.5 s on
// a cubic curve (flightPlan, getBezierConfig); at its landing the id's sound plays (silenced with the
// game effects), the animation shows and plays its first movement, and the pictures go; at the
// movement's end the animation removes itself. Every throw raises SET_USERINFO_OPACITY as it starts;
// RESUME_USERINFO_OPACITY is raised once, when the last throw still running ends. A throw whose
// nodes are torn down before its end (the table view went away) counts off without running any of
// its steps; when that leaves no throw running, the card is restored all the same. Frame-loop thread
// only.
#pragma once

#include "engine/core/Node.h"
#include "engine/core/action/IntervalActions.h"
#include "engine/core/math/Vec2.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class InteractPhizManager {
public:
    static constexpr const char* TAG = "InteractPhizManager";
    static constexpr float FLIGHT_TIME = 0.5f;
    static constexpr float CURVE_RISE = 100; // both control points stand this high above their ends
    static constexpr float FISH_SPEED = 0.4f;
    // The names of a throw's flying picture and of its animation at the target.
    static constexpr const char* FLYING_NAME = "phiz_flying";
    static constexpr const char* ANIMATION_NAME = "phiz_animation";

    // One throw worked out from its points, id and flip: pure values, any thread.
    struct FlightPlan {
        bool flip = false; // the mirroring drawn (the chicken and the beer invert the asked one)
        eng::Vec2 end;     // where the flight lands
        std::optional<eng::Vec2> second; // the chicken's second picture
        std::string picture;             // resource key of the flying picture
        std::string sound;               // effect played at the landing
        float speed = 1;                 // of the skeletal animation
    };
    // Nothing for an id outside 1 to 5.
    static std::optional<FlightPlan> flightPlan(const eng::Vec2& to, int id, bool flip);
    // The curve from `from` to `end`: (from.x, from.y + 100), (from.x + 3/5 (end.x - from.x),
    // end.y + 100), end.
    static eng::BezierConfig getBezierConfig(const eng::Vec2& from, const eng::Vec2& end);

    static InteractPhizManager& get();
    static void reset();

    void init();
    std::vector<std::shared_ptr<eng::Node>> playArmatureAnimation(const eng::Vec2& from, const eng::Vec2& to,
                                                                  int id, bool flip);
    // A skeletal animation of that name that removes itself and counts off when its movement ends.
    std::shared_ptr<eng::Node> getArmatureAnimation(const std::string& name);

    // `anim_num`: the throws started and not yet ended.
    int inFlight() const { return state_->animNum; }
    int registered() const { return registered_; }

private:
    struct State {
        int animNum = 0;
    };
    class Ticket;
    std::shared_ptr<State> state_ = std::make_shared<State>();
    int registered_ = 0;
};
