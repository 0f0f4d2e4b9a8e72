// MySelfUser: the own seat, a User made at seat point 1 with screen index 1. Its hole cards are dealt
// face up and can be touched (eye marks to show them, a drag upward by more than 150 points to fold:
// NET_GIVEUP_REQ and GAME_HIDE_MY_TURNS_BNT), its pile sits by the chip-heap image, a fold leaves the
// cards dimmed in place, and it shows the own best-hand label. Its box is drawn only while it shows the
// portrait, not while the chip heap stands in for it. A deal that finds the own hole cards
// missing in the model raises APPLICATION_ACTIONS_EVENT {type "show"}. Same contract as User
// otherwise. Frame-loop thread only.
#pragma once

#include "modules/game/components/user/User.h"

namespace table {

class MySelfUser : public User {
public:
    static constexpr const char* TAG = "MySelfUser";
    static constexpr float FOLD_DRAG_DISTANCE = 150;

    // hashIndex and index are 1 whatever the options say.
    static std::shared_ptr<MySelfUser> create(const Options& options);

    void giveCard(const GiveCard& give) override;
    void dropCard() override;
    void updateMaxCardInfo(int board = 0) override;
    void ready() override;
    void showCard(const ShowCard& card) override;
    void initFoldTipAndMaster() override;
    void setCardListener() override;
    void setCardMovedEnabled(bool on) override;
    void setMoveFoldWidgetVisible(bool on) override;
    void myselfReady() override;
    void moveChipToPosition(int place) override;
    void setFoldTipVisible(bool on) override;
    void setHeadVisible(bool on) override;

    // The right edge, on the seat layer, that the own second card reaches at its lifted place (where
    // the cards stand while the action bar is up).
    float liftedCardsRight() const;

    bool isTouchCardMoved = false;
    // The touch on an own card: where it began (in the card's parent) and whether it counts as moved.
    struct TouchDataCard {
        eng::Vec2 pos;
        bool isMoved = false;
    };
    TouchDataCard touchDataCard;
    static constexpr float MOVE_THRESHOLD = 10;
    static constexpr int FOLD_TIP_Z = 7;
    static constexpr float FOLD_TIP_Y = -38;
    static constexpr int FOLD_MASTER_Z = 6;

protected:
    void initChip() override;
    void adjustElements() override;
    void _giveCardAnimation(int slot, double delay) override;

private:
    void onCardMoved(const eng::Vec2& p);
    void onCardEnded(int slot, const eng::Vec2& p);
    void onCardCancelled();
    std::shared_ptr<eng::Node> lblFoldTip, imgMoveToFoldMaster;
    // The seat box's picture, drawn round the portrait only.
    std::string boxImage_;
};

} // namespace table
