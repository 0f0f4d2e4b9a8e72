// User: the widget of one seat: avatar and frame, nick and action label (a UserStatusNode), stack,
// the two hole cards, the bet pile (`_chip`), the all-in mark, the turn countdown ring, the away badge
// of a kept seat, and the chat and voice pops. The table view makes one per seat point in use and one
// MySelfUser for the own seat (initNineUser), from a clone of the layout's seat template, and places
// it; it starts hidden and off the desk. Object and node are one: the template clone is the seat's
// only child and holds the layout children the seat finds by name and tag.
// Who drives it: the view redraws it from a desk user record (`update`), resets it for a hand
// (`ready`) and calls the card, bet, result and timer operations in the order of a hand; the table
// controller calls the forced bets, a bet, a fold, the own bet on request and its restore on refusal,
// stack changes, shown cards and chat pops. It reads the desk model and the own account and never
// writes them; the view writes `status`, `occupy_time`, `occupy_status` and `call_time_using` on it.
// Events it raises: a tap on another player's seat OPEN_VIEW_DIALOG {name "gamer", data {uin, openid}};
// the turn countdown's start GAME_CHANGE_BUTTON_STATUS {uin, time, totalTime}; on the own seat the
// come-back button OCCUPY_SEAT_REQ {action 0}, the eye marks SHOW_CARDS_REQ, the fold flick
// NET_GIVEUP_REQ and GAME_HIDE_MY_TURNS_BNT, and a deal that finds the own cards missing
// APPLICATION_ACTIONS_EVENT {type "show"}. It registers no push events. Timed effects run as actions
// on the seat's own nodes and die with the seat. Frame-loop thread only.
//
// Implementation by concern: User.cpp (the seat, its record, labels and look), UserCards.cpp (hole
// cards, bets, the pile, hand names and results), UserTimer.cpp (turn countdown, kept seat, chat and
// voice pops). MySelfUser overrides the own-seat hooks.
#pragma once

#include "engine/core/Node.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

struct DeskUser;

namespace table {

class Card;
class Chip;
class UserAllIn;
class UserChipHeap;
class UserLightCards;
class UserStatusNode;

class User : public eng::Node {
public:
    static constexpr const char* TAG = "User";
    static constexpr float SCALE_CARD_OTHER = 0.3f;
    static constexpr int FADED_OPACITY = 70;

    struct Options {
        std::shared_ptr<eng::Node> node; // a clone of the seat template
        int index = 1;                   // screen seat
        int hashIndex = 1;               // seat point 1 to 9
        int total = 9;                   // seat limit
    };
    struct SpendBet {
        std::optional<int64_t> chips;
        std::optional<int64_t> maxChips; // the pile grows no higher (absent: the record's round_chips)
    };
    struct GiveCard {
        double st = 0; // the second card comes into view st + 0.03 s after the first
        bool noanimation = false;
        bool dark = false;
        bool isAllIn = false;
    };
    // The bet push's op_user.
    struct Bet {
        std::optional<int64_t> uin, chips, bet_chips, bet_type;
    };
    struct ShowCard {
        std::optional<int> card1, card2;
        bool isFaceDown = false;
        bool is_must = false;
        bool nodark = false;
        bool noCardType = false;
        std::optional<int64_t> mc; // hand type to name (absent: the record's max_cards_formation)
    };
    struct CollectedBet {
        std::shared_ptr<Chip> node; // at the pile's world position
        int64_t chips = 0;
    };
    struct ChatPop {
        int content_type = 2; // 0 emoji, 2 text
        std::string content;
    };

    static std::shared_ptr<User> create(const Options& options);
    ~User() override;

    // --- the seat, its record, labels and look (User.cpp) ---
    virtual void update(const DeskUser& record);
    void show();
    void hide();
    bool isOnDesk() const { return _onDesk; }
    bool isHeadIconVisible() const;
    // Resets for a new hand; the seat stays visible.
    virtual void ready();
    void setNameString();
    void resetNameString();
    void setStatus(int gameUserStatus);
    void removeStatus(const std::string& kind = "other");
    // The action label of a bet kind (or the nick), then the stack, from the seated record.
    void updateBaseInfo(std::optional<int64_t> betType = std::nullopt);
    void updateMoneyLable(std::optional<int64_t> chips);
    void setStopStatus();
    void setNormalStatus();
    // The seat's centre in the table view's coordinates.
    eng::Vec2 getCenPos() const;
    eng::Vec2 getCenterPosition() const;

    // --- hole cards, bets, the pile, hand names and results (UserCards.cpp) ---
    // Forced bet: seconds of the longest flight; 0 without chips; nothing off the desk.
    std::optional<double> mustSpendBet(const SpendBet& spend);
    virtual void giveCard(const GiveCard& give);
    void giveCardWhenAllIn();
    bool checkMyselfHasCard() const;
    // Deals both cards again without animation when one is missing; true.
    bool repairCards();
    // The two shown values, nothing when a card widget is missing.
    std::optional<std::pair<int, int>> getHandCardsValue() const;
    void bet(const Bet& opUser);
    // Own seat, at once when a bet is sent: at most five chips fly; seconds until the last has landed.
    double flyChipAnimation(int64_t amount);
    // The own bet was refused: the chips still flying from flyChipAnimation stop and the pile shows
    // what it showed before that flight.
    void restoreBetBeforeFly();
    int64_t getBetNumber() const;
    void updateChipToNumber(std::optional<int64_t> amount);
    virtual void dropCard();
    // The pile as a chip stack at its world position with its amount; nothing when it holds 0.
    std::optional<CollectedBet> collectBet();
    void checkAllIn();
    virtual void showCard(const ShowCard& card);
    void showMyCard(const ShowCard& card);
    void showCardType(std::optional<int64_t> formation);
    void hideCardType();
    void updateFinalCardType(std::optional<int64_t> formation);
    void updateMaxCardTypeByMc(std::optional<int64_t> formation);
    void showSelfCardTypeByKey(int openCards);
    virtual void updateMaxCardInfo(int board);
    void showVictory(const DeskUser& winner);
    void showVictoryPartical(int64_t amount);
    // The amount won (lost) rising over the seat; gives 1.3.
    double showWinWord(std::optional<int64_t> chips);
    double showFailWord(std::optional<int64_t> chips);
    // Own cards: tap handlers on (both, or slot 1 or 2).
    void setCardListnerEnabled(bool on, std::optional<int> slot = std::nullopt);

    // --- turn countdown, kept seat, chat and voice pops (UserTimer.cpp) ---
    // Starts the turn: raises GAME_CHANGE_BUTTON_STATUS and, on other players' seats, draws the ring.
    void addTimer(std::optional<double> timeUsed = std::nullopt);
    void removeTimer();
    bool existTimer() const;
    void resetRemainTime(std::optional<double> seconds);
    void occupyLeave(const DeskUser& record);
    void hideOccupyLeave();
    void removeOccupyTimer();
    void showPopChat(const ChatPop& message);
    // Voice entry {uin, duration}: a voice mark by the nick.
    void onPlayingVoice(const nlohmann::json& entry);
    void removePlayingVoice();

    // --- own-seat hooks: nothing on a User (MySelfUser overrides them) ---
    virtual void initFoldTipAndMaster();
    virtual void setCardListener();
    virtual void setCardMovedEnabled(bool on);
    virtual void setMoveFoldWidgetVisible(bool on);
    virtual void myselfReady();
    virtual void moveChipToPosition(int place);

    // --- fields the table core reads or writes ---
    int64_t uin = -1;
    std::optional<int64_t> seatid;
    int index = 1;
    int hashIndex = 1;
    int total = 9;
    int64_t status = 0;
    std::optional<std::string> openid, nick, portrait;
    std::optional<int64_t> sex, occupy_status, occupy_time, call_time_using;
    int64_t call_time_count = 0;
    std::shared_ptr<Chip> _chip;
    std::shared_ptr<UserLightCards> lightCardEyes;
    std::shared_ptr<UserChipHeap> myChipHeap;
    bool isMoneyVisible = true;
    bool noEffect = false;

protected:
    void init(const Options& options);
    virtual void initChip();
    virtual void adjustElements();
    virtual void _giveCardAnimation(int slot, double delay);

    // --- seat nodes (User.cpp) ---
    std::shared_ptr<eng::Node> node_;
    std::shared_ptr<UserStatusNode> name;
    bool _onDesk = true;
    bool isShowWaiting = false;
    bool lockStatus = false;
    double defaultCountTimer = 0;

    // --- cards and pile (UserCards.cpp) ---
    std::shared_ptr<Card> card1, card2;
    eng::Vec2 c1p, c2p;
    bool isFaceDown = false;
    bool is_reverse = false;
    std::optional<int64_t> leftCardMC;
    std::shared_ptr<UserAllIn> imgAllInMy, imgAllInOther;

    // --- timers and pops (UserTimer.cpp) ---
    std::shared_ptr<eng::Node> timerHandler, occupyTimerHandler;
};

} // namespace table
