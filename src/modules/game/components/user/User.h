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
// writes them. Its record fields are copied from a desk user record by `update`; between two
// redraws two operations change them: keepSeat (the view, at a seat-keeping push) and
// setCallTimeUsing (the controller, at a bet or fold push).
// Events it raises: a tap on another player's seat OPEN_VIEW_DIALOG {name "gamer", data {uin, openid}};
// the turn countdown's start GAME_CHANGE_BUTTON_STATUS {uin, time, totalTime}; on the own seat the
// come-back button OCCUPY_SEAT_REQ {action 0}, the eye marks SHOW_CARDS_REQ, the fold flick
// NET_GIVEUP_REQ and GAME_HIDE_MY_TURNS_BNT, and a deal that finds the own cards missing
// APPLICATION_ACTIONS_EVENT {type "show"}. Timed effects run as actions
// on the seat's own nodes and die with the seat. Values from the server are untrusted: a missing
// layout child is logged and skipped, negative or huge stacks draw an empty label and log one line,
// card values without an image draw the back. Frame-loop thread only.
//
// The seat's own nodes (avatar, cards, pile, marks, rings, pops) are children of the template clone,
// so that their z-orders interleave with the layout children; the seat raises the status line, the
// away badge, its button and its ring holder above the avatar.
//
// Implementation by concern: User.cpp (the seat, its record, labels and look), UserCards.cpp (the
// hole cards and the hand names), UserBets.cpp (the bets, the pile, the all-in mark and the results),
// UserTimer.cpp (turn countdown, kept seat, chat and voice pops). MySelfUser overrides the own-seat
// hooks.
#pragma once

#include "engine/core/Node.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct DeskUser;

class CountDown;
namespace eng {
class Label;
class Sprite;
namespace ui {
class Text;
class Widget;
} // namespace ui
} // namespace eng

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
    // Shown cards lie over the avatar, clear of the nick and the stack (our cards are 134 x 178).
    static constexpr float SCALE_SHOW_CARD = 0.55f;
    // The bottom seat's pile, in seat heights above the seat: low enough that the pile, its chips and
    // its amount stay under the desk information row, and the own all-in mark (the pile's point
    // lowered by OWN_DROP, then risen by 100) under the own loss amount rising 1.4 seat heights.
    static constexpr float OWN_PILE_Y = 1.64f;
    // How much higher the own seat stands than it did under the phone's art (room for the WIN frame
    // under the own hand name); the own result amounts rise that much less.
    static constexpr float OWN_SEAT_RAISE = 20;
    static constexpr int FADED_OPACITY = 70;
    // Points kept between a hand-type label and the seat's bottom edge or its background's sides.
    static constexpr float CARD_TYPE_MARGIN = 2;
    // The smallest font a hand-type label shrinks to.
    static constexpr float MIN_CARD_TYPE_FONT = 12;
    static constexpr float HEAD_WIDTH = 90;
    static constexpr int AVATAR_Z = 1;
    static constexpr int RING_Z = 2;
    static constexpr int CARD_Z = 3;
    static constexpr int LAYOUT_OVER_AVATAR_Z = 4;
    static constexpr int MARK_Z = 5;
    static constexpr int WIN_POP_Z = 6;
    static constexpr int PARTICLE_Z = 7;
    static constexpr int FLY_Z = 10;
    static constexpr int EXPRESSION_Z = 20;
    static constexpr double giveCardAnimationTime = 0.2;
    static constexpr double dropCardAnimationTime = 0.6;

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
    // The avatar and its frame shown or hidden (the own seat hides them for its chip heap).
    virtual void setHeadVisible(bool on);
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

    // --- hole cards and hand names (UserCards.cpp; showAuthorityIn in User.cpp) ---
    virtual void giveCard(const GiveCard& give);
    void giveCardWhenAllIn();
    bool checkMyselfHasCard() const;
    // Deals both cards again without animation when one is missing; true.
    bool repairCards();
    // The two shown values, nothing when a card widget is missing.
    std::optional<std::pair<int, int>> getHandCardsValue() const;
    // The table's deal has reached this seat's turn in the dealing order (true) or passed it without
    // a deal (false); giveCard and removeCards end it too.
    void announceDeal(bool announced) { dealAnnounced_ = announced; }
    // From the deal's announcement until both cards have stopped moving: what the cards show is
    // then a picture in passing (face down in flight, turned only as they land), not a fault.
    bool isBeingDealt() const;
    virtual void dropCard();
    virtual void showCard(const ShowCard& card);
    void showMyCard(const ShowCard& card);
    void darkCard();
    // Lights the first card (1, then 2) that holds the value; its slot, or nothing.
    std::optional<int> lightCard(int value);
    // The hand name by the turned cards, in place of the stack; on the own seat the best-hand label
    // goes, so that the hand is named once.
    void showCardType(std::optional<int64_t> formation);
    void hideCardType();
    void updateFinalCardType(std::optional<int64_t> formation);
    void updateMaxCardTypeByMc(std::optional<int64_t> formation);
    void showSelfCardTypeByKey(int openCards);
    // The own best hand, of run board `board` when it is 1 or more.
    virtual void updateMaxCardInfo(int board = 0);
    void removeMaxCardInfo();
    // The waiting-for-approval look: the approval text in the hand-name label, the stack hidden.
    void showAuthorityIn();
    // Own cards: tap handlers on (both, or slot 1 or 2).
    void setCardListnerEnabled(bool on, std::optional<int> slot = std::nullopt);

    // --- bets, the pile, the all-in mark and results (UserBets.cpp) ---
    // Forced bet: seconds of the longest flight; 0 without chips; nothing off the desk.
    std::optional<double> mustSpendBet(const SpendBet& spend);
    void bet(const Bet& opUser);
    // Own seat, at once when a bet is sent: at most five chips fly. The flight is kept, with what of it
    // has landed, until the server takes that bet (bet(), which takes the oldest flight), it is
    // refused (restoreBetBeforeFly) or the pile is set anew.
    struct BetFlight {
        int id = 0;         // 0: nothing flew
        double seconds = 0; // until the last chip has landed
    };
    BetFlight flyChipAnimation(int64_t amount);
    // The own bet of that flight was refused: its chips still in the air stop and what of it landed
    // leaves the pile; other bets in flight stay as they are. Nothing for a flight no longer kept.
    void restoreBetBeforeFly(int flight);
    int64_t getBetNumber() const;
    void updateChipToNumber(std::optional<int64_t> amount);
    // The pile as a chip stack at its world position with its amount; nothing when it holds 0.
    std::optional<CollectedBet> collectBet();
    void checkAllIn();
    void showVictory(const DeskUser& winner);
    void showVictoryPartical(int64_t amount);
    // The amount won (lost) rising over the seat; gives 1.3. An amount beyond any table shows nothing.
    double showWinWord(std::optional<int64_t> chips);
    double showFailWord(std::optional<int64_t> chips);

    // --- turn countdown, kept seat, chat and voice pops (UserTimer.cpp) ---
    // Starts the turn: raises GAME_CHANGE_BUTTON_STATUS and, on other players' seats, draws the ring.
    void addTimer(std::optional<double> timeUsed = std::nullopt);
    void removeTimer();
    bool existTimer() const;
    // Seconds of the running turn ring already gone, or nothing without a ring.
    std::optional<double> turnTimeGone() const;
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
    // The fold tip that the lift of the own cards shows.
    virtual void setFoldTipVisible(bool on);

    // The view, at the seat-keeping push for this player, before the seat is made ready again: his
    // `status`, `occupy_time` and `occupy_status` as the push gives them.
    void keepSeat(std::optional<int64_t> status, std::optional<int64_t> occupyTime,
                  std::optional<int64_t> occupyStatus);
    // The controller, at a bet or fold push of this player, before the pile or the cards change:
    // whether he acts on his time bank (`call_time_using` of his record), which lengthens his turn.
    void setCallTimeUsing(std::optional<int64_t> on) { call_time_using = on; }

    // --- fields the table core reads (the record fields: `update`, keepSeat, setCallTimeUsing) ---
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
    bool isPushUpMyself = false; // the own cards are lifted (written by the chip heap's lift)
    bool noEffect = false;

    // The seat's content: the template clone, parent of every node of the seat.
    const std::shared_ptr<eng::Node>& getSeatNode() const { return node_; }
    // The seat shows the player on this phone.
    bool isMine() const;
    std::shared_ptr<Card> getCard(int slot) const { return slot == 1 ? card1 : slot == 2 ? card2 : nullptr; }
    bool isLabelsLocked() const { return lockStatus; }
    double getDefaultCountTimer() const { return defaultCountTimer; }

protected:
    friend class UserAllIn;
    friend class UserChipHeap;
    friend class UserDisplay;
    friend class UserLightCards;

    void init(const Options& options);
    virtual void initChip();
    virtual void adjustElements();
    virtual void _giveCardAnimation(int slot, double delay);
    // The flight of a dealt card from the top centre to its rest place; `atDrop` runs as it drops to
    // its dealt z, `atEnd` when it rests.
    void runDealFlight(int slot, double delay, std::function<void(Card&)> atDrop,
                       std::function<void()> atEnd);
    // A face-down card at a placeholder's scale and rotation.
    std::shared_ptr<Card> makeHoleCard(int slot, const eng::Vec2& at,
                                       std::optional<int> value = std::nullopt);
    void removeCards();
    void showCardByIndex(std::optional<int> value, int slot, bool noAnimation);
    // The hand stays open when the record says so (the eye marks then go), and is dimmed unless not.
    void keepOpenAndDim(const ShowCard& shown);
    // The seat's record among the seated users, or null.
    const DeskUser* seatedRecord() const;
    // The window's top centre in the seat's space, where dealt cards come from and folded ones go.
    eng::Vec2 topCentre() const;
    eng::Vec2 chipFlightStart() const;
    std::string handName(std::optional<int64_t> formation) const;
    // The own best-hand label shows `text` on one line; nothing for an empty text or while the
    // hand-name label names the hand.
    void showMyCardTypeText(std::string text);
    // A won or lost amount within any table's reach; logs one line for any other.
    bool isShowableResult(int64_t chips) const;
    // An own bet in flight: its chip sprites and what of it has landed in the pile.
    struct PendingBet {
        int id = 0;
        int64_t landed = 0;
        std::vector<std::weak_ptr<eng::Node>> chips;
    };
    // A flight of chip sprites into the pile; seconds of the longest. `bet`, when given, records them.
    double flyIntoPile(int64_t amount, double step, double fly, std::optional<int64_t> limit, int tag,
                       const std::shared_ptr<PendingBet>& bet = nullptr);
    bool isDirectionRight() const;
    void initTouch();
    // Writes the hand-type label on one line ("Three of\na kind" as "Three of a kind") and fits it
    // to its place: in the layout's font size, or a smaller one (not under MIN_CARD_TYPE_FONT) that
    // fits it inside the stack's background, and ending above the seat's bottom edge.
    void setCardTypeText(const std::string& text);
    void initAllIn();
    void initHead();
    // The stack label shown or hidden. On the own seat, whose stack stands over the chip heap apart
    // from the hand-name label, its background goes with it: no empty background is left there.
    void showMoneyLabel(bool on);
    void updateHead();

    // --- seat nodes (User.cpp) ---
    std::shared_ptr<eng::Node> node_;
    std::shared_ptr<UserStatusNode> name;
    std::shared_ptr<eng::ui::Text> money, lblCardType, lblMyCardType;
    std::shared_ptr<eng::Node> imgMoneyBg, imgHeadBg, imgOccupyLeave, lblOccupyTime, c1, c2;
    std::shared_ptr<eng::ui::Widget> btnOccupyLeave;
    std::shared_ptr<eng::Sprite> _headImg, imgDoubleSmallPoker;
    std::shared_ptr<eng::Node> nodeChipFly;
    bool _onDesk = true;
    bool isShowWaiting = false;
    bool lockStatus = false;
    bool tapGuard_ = false;
    double defaultCountTimer = 0;
    // The hand-type label's font size of the layout (0 until first written).
    float cardTypeFontSize_ = 0;

    // --- cards and pile (UserCards.cpp, UserBets.cpp) ---
    std::shared_ptr<Card> card1, card2;
    eng::Vec2 c1p, c2p;
    bool isFaceDown = false;
    bool is_reverse = false;
    bool is_reverse_one = false;
    bool is_reverse_two = false;
    double giveCardSt_ = 0;
    bool dealAnnounced_ = false;
    std::optional<int64_t> leftCardMC;
    std::shared_ptr<UserAllIn> imgAllInMy, imgAllInOther;
    // The own bets in flight, oldest first, each taken back alone when refused.
    std::vector<std::shared_ptr<PendingBet>> pendingBets_;
    int lastBetFlight_ = 0;

    // --- timers and pops (UserTimer.cpp) ---
    std::shared_ptr<CountDown> timerHandler, occupyTimerHandler;
    double turnLength() const;
};

} // namespace table
