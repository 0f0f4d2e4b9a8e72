// UserStatusNode: a seat's status line: the nick, or the action label of the last move, and the voice
// bubble while that player's clip plays. Wraps the seat template's node with tag 300; the seat sets
// its opacity (faded look) and visibility. Reads no model. It registers no push events and never writes the
// model itself. Frame-loop thread only.
#pragma once

#include "engine/core/Node.h"

#include <memory>
#include <optional>
#include <string>

namespace table {

class UserStatusNode {
public:
    static constexpr const char* TAG = "UserStatusNode";

    struct Update {
        std::string type = "nick"; // "nick" or "other"
        std::string nick;
        std::optional<int> status; // GameUserStatus of the action label
        bool direction = false;    // true: the label opens to the right
        bool ismy = false;         // the own seat
    };

    explicit UserStatusNode(std::shared_ptr<eng::Node> node);

    void update(const Update& u);
    // "other": the action label goes.
    void removeStatus(const std::string& kind);
    bool isNick() const { return isNick_; }
    // The voice bubble for `duration` seconds.
    void addVoice(double duration, bool direction);
    void removeVoice();
    const std::shared_ptr<eng::Node>& node() const { return node_; }

private:
    std::shared_ptr<eng::Node> node_;
    bool isNick_ = true;
};

} // namespace table
