#include "modules/game/components/button/CBoxButton.h"

namespace table {

CBoxButton::CBoxButton(std::shared_ptr<eng::Node> node, int index) : node_(std::move(node)), index_(index) {}

void CBoxButton::click() {}

void CBoxButton::domark() {
    marked_ = true;
}

void CBoxButton::unmark() {
    marked_ = false;
}

void CBoxButton::setCallback(std::function<void(CBoxButton&)> cb) {
    callback_ = std::move(cb);
}

void CBoxButton::setNumber(int64_t n) {
    number_ = n;
}

void CBoxButton::show() {}
void CBoxButton::hide() {}
void CBoxButton::setEnable(bool) {}

} // namespace table
