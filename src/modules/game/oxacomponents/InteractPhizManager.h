// InteractPhizManager: the player of the emoticons thrown from seat to seat, one instance made when
// its module loads. init registers, for each name of the text table's list `phizStrings`, the
// animation file under the resource key "chat_animation_<name>" with the skeletal-animation player.
// playArmatureAnimation gives the nodes of one throw for the caller to add to its layer; the throw
// itself is drawn by the social panels' module (no nodes until then). Frame-loop thread only.
#pragma once

#include "engine/core/Node.h"
#include "engine/core/math/Vec2.h"

#include <memory>
#include <vector>

class InteractPhizManager {
public:
    static constexpr const char* TAG = "InteractPhizManager";

    static InteractPhizManager& get();
    static void reset();

    void init();
    std::vector<std::shared_ptr<eng::Node>> playArmatureAnimation(const eng::Vec2& from, const eng::Vec2& to,
                                                                  int id, bool mirror);

    int inFlight() const { return inFlight_; }
    int registered() const { return registered_; }

private:
    int inFlight_ = 0;
    int registered_ = 0;
};
