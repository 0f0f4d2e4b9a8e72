#include "modules/game/components/button/IButton.h"

namespace table {

IButton::IButton(std::shared_ptr<eng::Node> node, bool) : node_(std::move(node)) {}

void IButton::setCallback(std::function<void(IButton&)> cb) {
    callback_ = std::move(cb);
}

void IButton::click() {}
void IButton::setName(const Name&) {}
void IButton::setSelect(std::optional<bool>) {}
void IButton::show(std::optional<bool>) {}
void IButton::hide() {}
void IButton::setEnable(bool) {}
void IButton::changeStatus(const Status&) {}

} // namespace table
