// UserLightCards: the own seat's show-card eye marks (a seat's `lightCardEyes`). While choosing is
// allowed (kind 0 or more), a tap on an own card toggles its eye and raises SHOW_CARDS_REQ {card1,
// card2} with the marked cards' values (an unmarked card absent). It also draws the eyes of another
// player's voluntary show. Given the seat as parent; its marks are nodes of the seat. Reads no model.
// Frame-loop thread only.
#pragma once

#include <memory>

namespace eng {
class Sprite;
}

namespace table {

class Card;
class User;

class UserLightCards {
public:
    static constexpr const char* TAG = "UserLightCards";

    explicit UserLightCards(std::weak_ptr<User> parent);

    // Hides both eyes; choosing forbidden (kind -1).
    void hideAllShowCardEye();
    // Choosing allowed when the kind is 0 or more (1 at entry, 2 after a result).
    void setShowCardType(int kind);
    int getShowCardType() const { return kind_; }
    // A tap on own card 1 or 2.
    void setShowCard(int slot);
    void setOtherShowLeftEye(const std::shared_ptr<Card>& card, bool visible);
    void setOtherShowRightEye(const std::shared_ptr<Card>& card, bool visible);
    void addLittleEyes(const std::shared_ptr<Card>& first, const std::shared_ptr<Card>& second);

    bool isShowLeftCard = false;
    bool isShowRightCard = false;
    const std::shared_ptr<eng::Sprite>& leftEye() const { return imgShowCardEyeLeft; }
    const std::shared_ptr<eng::Sprite>& rightEye() const { return imgShowCardEyeRight; }
    static constexpr int EYE_Z = 10;

private:
    // Hangs the eye on the card at that point (taken off its earlier card first).
    static void hang(const std::shared_ptr<eng::Sprite>& eye, std::weak_ptr<Card>& on,
                     const std::shared_ptr<Card>& card, float x, float y);
    bool setOtherShowEye(const std::shared_ptr<eng::Sprite>& eye, std::weak_ptr<Card>& on,
                         const std::shared_ptr<Card>& card, bool visible);

    std::weak_ptr<User> parent_;
    int kind_ = -1;
    std::shared_ptr<eng::Sprite> imgShowCardEyeLeft, imgShowCardEyeRight;
    std::weak_ptr<Card> leftOn_, rightOn_; // the cards the eyes hang on
};

} // namespace table
