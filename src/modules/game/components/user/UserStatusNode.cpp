#include "modules/game/components/user/UserStatusNode.h"

namespace table {

UserStatusNode::UserStatusNode(std::shared_ptr<eng::Node> node) : node_(std::move(node)) {}

void UserStatusNode::update(const Update& u) {
    isNick_ = u.type == "nick";
}

void UserStatusNode::removeStatus(const std::string&) {}
void UserStatusNode::addVoice(double, bool) {}
void UserStatusNode::removeVoice() {}

} // namespace table
