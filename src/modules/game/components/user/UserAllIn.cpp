#include "modules/game/components/user/UserAllIn.h"

namespace table {

std::shared_ptr<UserAllIn> UserAllIn::create(const Options& options) {
    auto mark = std::make_shared<UserAllIn>();
    mark->options_ = options;
    return mark;
}

void UserAllIn::addAllIn(std::optional<bool>) {}
void UserAllIn::show() {}
void UserAllIn::hide() {}

} // namespace table
