// UserSeatBtn: the sit-down button of a seat point, a node the table view adds to the seat layer at
// z 10, centred on its seat. Two looks: sit down (enabled, with its looping arrow animation, scaled 0.7
// except at index 1) and the plain empty seat (disabled, untouchable, no animation). A press raises
// CHECK_CHIP_TO_SET_DOWN {index = the screen index}. It registers no push events and never writes the model
// itself. Frame-loop thread only.
#pragma once

#include "engine/core/Node.h"

#include <memory>
#include <optional>

namespace table {

class UserSeatBtn : public eng::Node {
public:
    static constexpr const char* TAG = "UserSeatBtn";

    static std::shared_ptr<UserSeatBtn> create(int screenIndex);

    // Adds the arrow animation once.
    void addSeatArmature();
    // true: the empty-seat look; false or nothing: the sit-down look.
    void updateSeatState(std::optional<bool> empty = std::nullopt);
    int getIndex() const { return index_; }

private:
    int index_ = 1;
};

} // namespace table
