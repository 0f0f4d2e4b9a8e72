#include "modules/game/components/user/UserDisplay.h"

#include "engine/core/action/Action.h"
#include "engine/render/Label.h"
#include "modules/game/components/user/User.h"

namespace table {

UserDisplay& UserDisplay::get() {
    static UserDisplay instance;
    return instance;
}

std::shared_ptr<eng::Node> UserDisplay::getNobleFaceNode(const std::string&,
                                                         const std::vector<std::string>&) {
    return nullptr;
}

UserDisplay::ChatNode UserDisplay::getChatNode(const std::string&, const eng::Size&, const eng::Vec2&, int,
                                               int) {
    return {};
}

UserDisplay::Direction UserDisplay::getDirectionByIndex(int, int) const {
    return DIRECTION_LEFT_BOTTOM;
}

void UserDisplay::getJiFenAction(const std::shared_ptr<eng::Node>&, float) {}

double UserDisplay::getWinWordAction(const eng::Vec2&, const std::shared_ptr<eng::Label>&) {
    return 1.3;
}

std::shared_ptr<eng::Node> UserDisplay::getVIPStandUpAnimation() {
    return nullptr;
}

void UserDisplay::getVipSitdownAnimation(const std::shared_ptr<User>&, std::function<void()>) {}

std::shared_ptr<eng::Node> UserDisplay::getFaceNode(const std::string&, const std::vector<std::string>&,
                                                    const std::string&, const std::string&,
                                                    const std::string&) {
    return nullptr;
}

std::shared_ptr<eng::Node> UserDisplay::getJackPotWordAction(const std::string&, int64_t, float,
                                                             const eng::Vec2&) {
    return nullptr;
}

std::shared_ptr<eng::Action>
UserDisplay::getVictoryPopAction(std::function<void(const std::shared_ptr<eng::Node>&)>) {
    return nullptr;
}

} // namespace table
