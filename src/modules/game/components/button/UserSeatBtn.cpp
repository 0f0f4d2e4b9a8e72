/*
 * Builds the seat button and switches it between its two looks. create gives it the sit-down image
 * and the press event but no arrow; the arrow appears with the first addSeatArmature, which
 * updateSeatState calls for a seat that can be taken.
 */
#include "modules/game/components/button/UserSeatBtn.h"

#include "core/ET.h"
#include "engine/render/Armature.h"
#include "engine/render/ArmatureDataManager.h"
#include "framework/Ko.h"
#include "res/GameRes.h"

#include <nlohmann/json.hpp>

namespace table {

std::shared_ptr<UserSeatBtn> UserSeatBtn::create(int screenIndex) {
    auto button = std::make_shared<UserSeatBtn>();
    button->index_ = screenIndex;
    button->setName(NAME);
    button->loadLook(SITDOWN_SPRITE);
    button->setTouchEnabled(true);
    const int index = screenIndex;
    // The listener copies the index and not the button: a shared pointer held here would keep the
    // button alive through its own listener.
    button->addClickEventListener([index](eng::ui::Widget*) {
        ko::event().dispatchEvent(ET::CHECK_CHIP_TO_SET_DOWN, nlohmann::json{{"index", index}});
    });
    return button;
}

void UserSeatBtn::loadLook(const char* key) {
    const std::string image = GameRes::path(key);
    loadTextures(image, image, image);
}

void UserSeatBtn::addSeatArmature() {
    if (!_armature) {
        eng::ArmatureDataManager::getInstance().addArmatureFileInfo(GameRes::path("zuoxia_armature"));
        _armature = eng::Armature::create("zuoxia");
        if (!_armature) {
            return;
        }
        _armature->getAnimation().playWithIndex(0);
        _armature->setAnchorPoint({0.5f, 0});
        const eng::Size size = getContentSize();
        _armature->setPosition(size.width / 2, size.height + 20);
        addChild(_armature, ARMATURE_Z);
    }
    _armature->setScale(index_ == 1 ? 1.f : ARMATURE_SCALE);
}

void UserSeatBtn::updateSeatState(std::optional<bool> empty) {
    if (empty.value_or(false)) {
        if (_armature) {
            _armature->removeFromParent();
            // The reset matters as much as the removal, since addSeatArmature builds and adds a
            // new arrow only while this pointer is empty.
            _armature.reset();
        }
        loadLook(SITEMPTY_SPRITE);
        setTouchEnabled(false);
        setEnabled(false);
        return;
    }
    addSeatArmature();
    loadLook(SITDOWN_SPRITE);
    setTouchEnabled(true);
    setEnabled(true);
}

} // namespace table
