// UserSeatBtn: the sit-down button of a seat position, a button made in code that the table view adds
// to the seat layer at z 10, centred on its seat. Two looks: sit down (`playgame_sitdown_seat`,
// enabled, with its looping arrow animation "zuoxia" above it, scaled 0.7 except at index 1) and the
// plain empty seat (`playgame_sitempty_seat`, disabled, untouchable, no animation). A press raises
// CHECK_CHIP_TO_SET_DOWN {index = the screen index}. Frame-loop thread only.
#pragma once

#include "engine/ui/Button.h"

#include <memory>
#include <optional>

namespace eng {
class Armature;
}

namespace table {

class UserSeatBtn : public eng::ui::Button {
public:
    static constexpr const char* TAG = "UserSeatBtn";
    static constexpr const char* SITDOWN_SPRITE = "playgame_sitdown_seat";
    static constexpr const char* SITEMPTY_SPRITE = "playgame_sitempty_seat";
    // Every sit-down button carries this name, so that it can be found in the scene like a layout's.
    static constexpr const char* NAME = "btn_sitdown";
    static constexpr int ARMATURE_Z = 10;
    static constexpr float ARMATURE_SCALE = 0.7f;

    static std::shared_ptr<UserSeatBtn> create(int screenIndex);

    // Adds the arrow animation once (its scale on every call).
    void addSeatArmature();
    // true: the empty-seat look; false or nothing: the sit-down look.
    void updateSeatState(std::optional<bool> empty = std::nullopt);
    int getIndex() const { return index_; }
    const std::shared_ptr<eng::Armature>& armature() const { return _armature; }

private:
    void loadLook(const char* key);

    int index_ = 1;
    std::shared_ptr<eng::Armature> _armature;
};

} // namespace table
