// UserLightCards: the own seat's show-card eye marks (a seat's `lightCardEyes`). While choosing is
// allowed (kind 0 or more), a tap on an own card toggles its eye and raises SHOW_CARDS_REQ {card1,
// card2} with the marked cards' values (an unmarked card absent). It also draws the eyes of another
// player's voluntary show. Given the seat as parent; its marks are nodes of the seat. Reads no model.
// It registers no push events and never writes the model itself. Frame-loop thread only.
#pragma once

#include <memory>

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

private:
    std::weak_ptr<User> parent_;
    int kind_ = -1;
};

} // namespace table
