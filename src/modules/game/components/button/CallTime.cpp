#include "modules/game/components/button/CallTime.h"

namespace table {

CallTime::CallTime(std::shared_ptr<eng::Node> node) : node_(std::move(node)) {}

void CallTime::setVisible(bool) {}

bool CallTime::isVisible() const {
    return false;
}

void CallTime::updateCallTimeCost() {}
void CallTime::setBtnCanTouch(bool) {}

} // namespace table
