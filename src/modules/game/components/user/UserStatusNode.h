// UserStatusNode: a seat's status line: the nick, or the action label of the last move, and the voice
// bubble while that player's clip plays. Wraps the seat template's node with tag 300; the seat sets
// its opacity (faded look) and visibility. Reads no model. Frame-loop thread only.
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
    // The action label, the nick label and the voice bubble, when shown.
    std::shared_ptr<eng::Node> statusLabel() const { return status; }
    std::shared_ptr<eng::Node> nickLabel() const { return lblNick; }
    std::shared_ptr<eng::Node> voiceBubble() const {
        return nodeVoice && nodeVoice->getParent() ? nodeVoice : nullptr;
    }
    // The images of an action label kind (the plain one and the one opening to the left); "" for a
    // kind without images.
    static std::string imageOf(int status, bool direction);

    static constexpr int STATUS_TAG = 1000;
    // The name of the action tag's picture (the play driver's layout check knows it by it).
    static constexpr const char* ACTION_TAG_NAME = "status_tag";
    static constexpr int NICK_TAG = 1001;
    static constexpr int VOICE_TAG = 1002;
    static constexpr int LABEL_Z = 10;
    static constexpr float NICK_WIDTH = 100;
    static constexpr float NICK_FONT_SIZE = 20;
    static constexpr float VOICE_FRAME_TIME = 0.4f;

private:
    std::shared_ptr<eng::Node> node_;
    std::shared_ptr<eng::Node> normalPanel_, clippingPanel_;
    std::shared_ptr<eng::Node> status, lblNick, nodeVoice;
    bool isNick_ = true;
};

} // namespace table
