// UserDisplay: the builders of a seat's chat pops: an expression's animation over the seat and a text's
// speech bubble beside it (which scrolls its lines and fades away), plus builders nothing calls (score
// and win words, VIP sit-down and stand-up, face and jackpot words, the victory pop). One shared
// instance made on first use, with no state beyond its constant tables. The nodes it returns belong
// to the caller, who adds them (the bubble goes on the table view at GameConstants::WAITZ).
// Frame-loop thread only.
#pragma once

#include "engine/core/Node.h"
#include "engine/core/math/Size.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {
class Action;
class Label;
} // namespace eng

namespace table {

class User;

class UserDisplay {
public:
    static constexpr const char* TAG = "UserDisplay";
    enum Direction {
        DIRECTION_LEFT_BOTTOM = 0,
        DIRECTION_LEFT = 1,
        DIRECTION_LEFT_TOP = 2,
        DIRECTION_TOP = 3,
        DIRECTION_RIGHT_TOP = 4,
        DIRECTION_RIGHT = 5,
        DIRECTION_RIGHT_BOTTOM = 6,
        DIRECTION_BOTTOM = 7,
    };
    struct ChatNode {
        std::shared_ptr<eng::Node> bubble;
        std::shared_ptr<eng::Node> text;
    };

    static UserDisplay& get();

    // The expression's node, or nothing when `content` is not in the key list.
    std::shared_ptr<eng::Node> getNobleFaceNode(const std::string& content,
                                                const std::vector<std::string>& keys);
    // The bubble and its text holder for a seat (size and centre in the table view; seat point 1 to 9;
    // seat limit 2, 6 or 9). `actionBarOpen`: the table view's isMyselfOperator (a long text at the
    // bottom seat then moves 40 points left).
    ChatNode getChatNode(const std::string& text, const eng::Size& seatSize, const eng::Vec2& seatCentre,
                         int seatPoint, int seatTotal, bool actionBarOpen = false);
    // The width of ten "喔" at the bubble's font size: the widest line.
    float lineMaxWidth();
    static constexpr float fontSize = 22;
    static constexpr int CHAT_ANIMATIONS = 14;
    Direction getDirectionByIndex(int seatPoint, int seatTotal) const;

    // Builders nothing in the system calls.
    void getJiFenAction(const std::shared_ptr<eng::Node>& node, float offsetY);
    double getWinWordAction(const eng::Vec2& by, const std::shared_ptr<eng::Label>& label);
    std::shared_ptr<eng::Node> getVIPStandUpAnimation();
    void getVipSitdownAnimation(const std::shared_ptr<User>& seat, std::function<void()> cb);
    std::shared_ptr<eng::Node> getFaceNode(const std::string& key, const std::vector<std::string>& keys,
                                           const std::string& sheet, const std::string& image,
                                           const std::string& framePrefix);
    std::shared_ptr<eng::Node> getJackPotWordAction(const std::string& wordImage, int64_t amount, float size,
                                                    const eng::Vec2& offset);
    std::shared_ptr<eng::Action>
    getVictoryPopAction(std::function<void(const std::shared_ptr<eng::Node>&)> cb);

private:
    float line_max_width = 0;
};

} // namespace table
