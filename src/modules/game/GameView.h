// GameView: the screen of a desk. It lays out the seats, the community-card row, the pots and their
// label, the dealer button, the desk information row, the own action bar, the pre-action boxes and its
// buttons, and it plays the choreography of a hand when the table controller tells it to. Only the
// table controller makes it (create, when the table module is shown) and it lives on the root layer
// GameLayer until the module is removed; every own entry rebuilds the seats on the same view, and a
// re-entry after the background or a resynchronisation gets a new view. It is itself an engine layer
// (a View) and also the in-desk panel host (GameViewHelper): the host's operations are the view's.
//
// Contract with the rest of the table:
// - The table controller owns every push event, applies each push to the desk model first, and then
//   calls the operations below. The view and its widgets read the model as const (deskModel(),
//   DeskModel.h; the own account and the configuration too), never write it, and register no push
//   events. Where the choreography changes the model, the view (or a widget, through the view) asks
//   its host (GameViewHost, the controller) at the moment the host's header lists. host() is held
//   weakly.
// - The view's own state is its own: the controller and the widgets read the public fields and set
//   what they must through the named operations ("what the controller and the widgets set on the
//   view"), each at the moment it states; the hand's flags are one record, `hand` (HandState.h, with
//   its phase() for logs and tests), the rest of the view's state is private.
// - The view's widgets raise the intention events (NET_FOLLOW_REQ, CHECK_CHIP_TO_SET_DOWN, the panels'
//   open and remove events, ...); the controller turns them into requests or view calls.
// - Timed work: every delay of a phase runs as an action of one of the phase nodes (start, billing,
//   end-delay, timer) so that stopping that node cancels the phase; the view's own delayRun and the
//   chips and cards in flight run on the view or on their nodes. All of them die with the view: no
//   callback of the view runs after it was removed. Work that must outlive the view goes on the global
//   layer through Util::delayRun, wrapped in a ViewHandle guard so that it does nothing once this view
//   is gone.
// - Frame-loop thread only; every operation returns at once.
//
// Implementation, one file per concern:
//   GameView.cpp          construction, layout constants, the seat points and building the seats
//   GameViewSeats.cpp     seat mapping, entry, sitting down, the desk information row, dealer button
//   GameViewDeal.cpp      leaving and standing up, dealing, community cards, collecting the bets
//   GameViewSettle.cpp    the settlement choreography and its chain steps
//   GameViewPhases.cpp    the phase nodes, the end of a hand, the table clears, the pot label and the
//                         hand-off to the action bar and the pre-action boxes
//   GameViewMenu.cpp      the menu, the gestures, the chat buttons, the sit-down check, the invite
//                         button on a seat, the view's own delayRun
//   GameViewEffects.cpp   the voice button and overlay, playing marks, the show-card offer, thrown
//                         emoticons, the spotlight, the waiting label, panel refreshes, seat lookup
//   GameViewMarkers.cpp   the dealer and blind markers, the time-bank button, insurance notices and
//                         claim payouts
//   GameViewBoards.cpp    the sub-controllers, the owner's approval button, the boards run several
//                         times, the rest of the board, the per-street reset
//   GameViewChecks.cpp    seat keeping, the self-check, record mode, the own hand type, the older chat
//                         layer
//   GameViewHelper.cpp    the in-desk panel host (its own header)
// Pure state the view stands on: SeatGeometry (seat numbering and points), GestureClassifier (the pull
// gestures), PanelHostState (the panel host's rules).
#pragma once

#include "cache/DeskRecords.h"
#include "engine/core/math/Size.h"
#include "engine/core/math/Vec2.h"
#include "framework/vc/View.h"
#include "modules/game/ChainStep.h"
#include "modules/game/GameViewHelper.h"
#include "modules/game/GestureClassifier.h"
#include "modules/game/HandState.h"
#include "modules/game/SeatGeometry.h"
#include "modules/game/components/DeskCards.h"
#include "modules/game/components/button/GameMyBtn.h"
#include "native/protobuf/MessageReader.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace eng {
class Action;
class Sprite;
namespace ui {
class Widget;
enum class TouchEventType;
} // namespace ui
} // namespace eng

class AuthorityController;
class GameViewHost;
class HouseHolderController;
class RiskController;

namespace table {
class CallTime;
class Card;
class Dealer;
class DeviceStatus;
class GameChipHeaps;
class GameOtherBtn;
class GameUICheck;
class Menu;
class MySelfUser;
class SpecialStyle;
class TotalChipsLabel;
class User;
class UserInviteBtn;
class UserSeatBtn;
} // namespace table

class GameView : public View, public GameViewHelper {
public:
    static constexpr const char* TAG = "GameView";
    using Reader = native::pb::MessageReader;
    // The table widgets by their own names (the seat widget `User` is not the account store ::User).
    using CallTime = table::CallTime;
    using Card = table::Card;
    using Dealer = table::Dealer;
    using DeskCards = table::DeskCards;
    using DeviceStatus = table::DeviceStatus;
    using GameChipHeaps = table::GameChipHeaps;
    using GameMyBtn = table::GameMyBtn;
    using GameOtherBtn = table::GameOtherBtn;
    using GameUICheck = table::GameUICheck;
    using Menu = table::Menu;
    using MyTurnValues = table::MyTurnValues;
    using MySelfUser = table::MySelfUser;
    using SpecialStyle = table::SpecialStyle;
    using TotalChipsLabel = table::TotalChipsLabel;
    using User = table::User;
    using UserInviteBtn = table::UserInviteBtn;
    using UserSeatBtn = table::UserSeatBtn;

    // --- layout constants (design units of 750 x 1334) ---
    static constexpr int USER_LIST_Z = 1;
    static constexpr int CHIP_HEAP_Z = 1;
    static constexpr int DESK_CARD_Z = 2;
    static constexpr int DEALER_Z = 0;
    static constexpr int MOVEING_Z = 8;
    static constexpr int WAITZ = 9;
    static constexpr int WAIT_ANIMATION_TAG = 1789;
    static constexpr int MENU_ZORDER = 10;
    static constexpr int ZORDER_DIALOG = 10;
    static constexpr int AUTHORITY_ZORDER = 7;
    static constexpr int AUTHORITY_REFUSE_ORDER = 1800;
    static constexpr float AUTHORITY_REFUSE_HEIGHT = 700;
    static constexpr float HEIGHT_BOTTOM_B = 300;
    static constexpr float WIDTH_RIGHT_B = 500;
    static constexpr float WIDTH_RIGHT_S = 150;
    static constexpr float WIDTH_LEFT_B = 500;
    static constexpr float MIN_SLIDE_LEN = 50;
    static constexpr float MENU_HEIGHT = 1270;
    static constexpr float DESK_POOL_HEIGHT = 780;
    static constexpr float DESK_CARD_HEIGHT = 600;
    // The card row stands this much under DESK_CARD_HEIGHT + 25 (the information row does not): the
    // toasts' band between the pot label and our larger community cards then holds a toast of two
    // lines, and the row still clears the information row under it.
    static constexpr float BOARD_LOWERED = 16;
    static constexpr float SHOW_RIGHT_PANEL_HEIGHT = 150;
    static constexpr float SHOW_CLUBNAME_HEIGHT = 620;
    static constexpr float AUTHORITY_WIDTH_HIDE = 830;
    static constexpr float AUTHORITY_WIDTH_SHOW = 680;
    static constexpr float AUTHORITY_HEIGHT = 190;
    static constexpr bool UICHECK_OPEN = true;
    static constexpr int ACTION_BAR_Z = 100;
    static constexpr int SPOTLIGHT_Z = 9;
    static constexpr int EMOTICON_Z = 21;
    static constexpr int RECORD_OVERLAY_Z = 20000;
    static constexpr int CLAIM_CHIPS_Z = 6000;

    // A node of one phase of a hand; stopping its actions cancels the phase.
    class PhaseNode : public eng::Node {
    public:
        static constexpr const char* TAG = "PhaseNode";
        static std::shared_ptr<PhaseNode> create();
        // Runs `fn` once after `seconds`, as an action of this node.
        void delayRun(double seconds, std::function<void()> fn);
    };

    // collectChipToDesk's options: `callback` when each pile lands (at once when nothing moves), and
    // the chain step run after the collection.
    struct CollectOptions {
        std::function<void()> callback;
        ChainStep step;
    };
    // _biling's and showWinAnimation's arguments. `boards`: with a result run several times, the
    // winners of each board (Desk::getMultiWinnerList); _biling shows those of the board being settled.
    struct BillOptions {
        std::vector<std::optional<DeskUser>> wlist;
        bool is_multi_card = false;
        std::vector<std::vector<std::optional<DeskUser>>> boards;
    };
    // A marker point beside a seat and the seat's screen index.
    struct MarkerPoint {
        eng::Vec2 pos;
        int index = 0;
        // Away from the seat along x: 1 when the point lies right of the seat's middle, else -1.
        float outward = 1;
    };

    // Makes the view on GameLayer with its host and runs the construction with the show parameters
    // ({name "main"} and, on a re-entry after the background, {type}).
    static std::shared_ptr<GameView> create(const nlohmann::json& showParams,
                                            std::weak_ptr<GameViewHost> host);
    // A bare view with no construction run (no layout, no widgets): the root that widget tests give
    // the widgets. `create` is the only maker of a real table.
    GameView() = default;
    ~GameView() override;

    void setHost(std::weak_ptr<GameViewHost> host) { host_ = std::move(host); }
    std::shared_ptr<GameViewHost> host() const { return host_.lock(); }

    // ============ what the controller and the widgets set on the view (GameViewPhases.cpp) ============
    // Each at the moment given; none draws anything.
    // The controller, at the own entry before it is drawn: the river's deal of that entry waits
    // `seconds` (riverDelay).
    void setRiverDelay(double seconds) { riverDelay = seconds; }
    // The controller, at the result push after the model took it and before processGameOver: the
    // chips of each pot (total_chips_detail_multicard, the pots of the boards run several times) and
    // whether the result is run several times (hand.is_multi_card and hand.isMultiCardGameType).
    void beginResult(std::vector<int64_t> potChips, bool multiRun);
    // The controller, when the player asks for the time bank, before the button is disabled
    // (hand.timeOrGiveUp).
    void markTimeBankAsked() { hand.timeOrGiveUp = true; }
    // The controller, at the pots push, before the model takes it (hand.isChipDetail).
    void markChipDetail() { hand.isChipDetail = true; }
    // The controller: -1 when a recording start or stop is asked for, then the recorder's start code
    // when its answer comes (stopRecordVoiceCode).
    void setRecorderCode(int code) { stopRecordVoiceCode = code; }
    // The action bar: set when it opens for the own turn, cleared when it closes
    // (hand.isMyselfOperator).
    void setMyselfOperator(bool on) { hand.isMyselfOperator = on; }
    // The action bar: a fold press asks for its confirmation (true) or folds (false) (hand.isTip).
    void setIsTip(bool on) { hand.isTip = on; }

    // ============ construction, layout and seat points (GameView.cpp) ============
    // Builds the view; run once by create.
    void ctor(const nlohmann::json& showParams);
    std::shared_ptr<eng::Node> getRoot() override;
    // Builds the seat widgets for the desk's seat limit; at each own entry, before it is drawn.
    void initUser();
    // Shows or hides the quick-menu button; with `remember` also stores the visibility as
    // isShowRightPanelBtn, which the panel host restores when the quick menu closes.
    void setLeftPanelBtnVisible(bool visible, bool remember = false);
    const char* tag() const override { return TAG; }

    // ============ seat mapping, entry, information row, dealer button (GameViewSeats.cpp) ============
    int getUserIndex(std::optional<int64_t> seatid) const;
    int getRightIndex(int screenIndex) const;
    // The meIndex scan over the desk's seated list.
    void updateMeIndex();
    // The seat widget that draws that server seat, or nothing.
    std::shared_ptr<User> getUser(std::optional<int64_t> seatid) const;
    void userEnter(int64_t uin);
    void update(int64_t uin);
    void adjustByMyselfStand();
    void updateUser(const DeskUser& record);
    void sitDown(int64_t uin);
    void initDeskCard();
    void showSeatDownBtn();
    void updateInviteFriendBtn();
    void updateDeskTxtInfo();
    void setGameLeftTimeLabel(const std::optional<std::string>& text);
    // Seconds of the dealer button's move (0 when it does not move).
    double updateDealer(bool flag = false);
    void startDealerAnimal(double seconds, bool flag = false);
    void removeLoadding();
    void standUp();
    void addLoadding();

    // ============ leaving, dealing, community cards, collecting bets (GameViewDeal.cpp) ============
    void userExit(int64_t uin);
    void userStandUp(std::optional<int64_t> seatid);
    void userGiveUp(int64_t uin);
    bool checkMySelfHasCard() const;
    // Seconds until the last dealt seat's cards are in place.
    double giveUser2Card(bool noanimation = false);
    // Seconds for the whole deal of the push's community cards; `callback` goes to the row.
    double giveDeskCard(const std::vector<int64_t>& cards, std::function<void(int slot)> callback,
                        double collectDelay);
    // Seconds (0.8 when piles flew, 0.1 when none).
    double collectChipToDesk();
    double collectChipToDesk(const CollectOptions& options);
    bool _userChipToDesk(const std::shared_ptr<User>& seat, double seconds, std::function<void()> callback,
                         bool alwaysSound);
    void _giveDeskCardAnimation(const DeskCards::DealCard& card);

    // ============ settlement (GameViewSettle.cpp) ============
    void processGameOver(const Reader& result);
    void RunCb(const ChainStep& step);
    void delayRunCb(double seconds, std::function<void()> fn);
    void riskBiling();
    void showAndUpdateUser();
    void beginBill();
    void _biling(const BillOptions& options);
    void showWinAnimation(const BillOptions& options);
    void winAnimation(const std::shared_ptr<User>& seat, const DeskUser& winner, bool is_multi_card);
    void showWord(int64_t uin, int64_t chips);
    void lightCards(const DeskUser& winner);
    void _putLeftDeskChipsToUser();
    bool _userHasChips(const User& seat) const;
    void showLeftCardOnGameEnd();
    void delayToHideShowCard(double seconds);
    void showAtChangAllCards(const std::vector<DeskUser>& users);
    // Nothing in the system calls these four.
    bool _checkHasLeftChips() const;
    int64_t getWinChips(int64_t uin) const;
    int64_t getProfitWinChips(int64_t uin) const;
    int64_t getPotocolWinChips(int64_t uin) const;

    // ============ phase nodes, end of a hand, action-bar hand-off (GameViewPhases.cpp) ============
    std::shared_ptr<PhaseNode> getGameStartNode();
    std::shared_ptr<PhaseNode> getGameBilingNode();
    std::shared_ptr<PhaseNode> getEndDelayNode();
    void stopGameStartActionNode();
    void clearAllActionNode();
    void endNodeDelay(double seconds, std::function<void()> fn, std::optional<int> actionTag = std::nullopt);
    void delEndDelayNode();
    // Hands the turn timer to the seat after the delay; nothing without a seat.
    void addTimerDelay(double seconds, const std::shared_ptr<User>& seat, std::function<void()> fn = {});
    // The turn stays with the seat (a fold out of turn): every other seat's countdown is cleared and
    // the seat announces its turn again with the time already gone of its running countdown (the
    // own action bar's or its ring's), so the bar takes the new amounts and no countdown starts
    // over; a pending hand-off stays. Nothing without a seat.
    void continueTurn(const std::shared_ptr<User>& seat);
    void endDelayClear(std::optional<double> clearDelayTime);
    void isShowLeftCardBtn(bool visible);
    void gameClearAll();
    void clearTable();
    void setTotalChips();
    void removeTotalChips();
    void setPoolChipByChipHeap(int64_t amount);
    // A payout of `paid` leaves the pot: nTotalChipNum, which the server set, is lowered without
    // wrapping past the lowest or highest amount, and the pot label follows.
    void lowerPoolChips(int64_t paid);
    void resetChipHeap();
    void updateMyTurnsButton(int64_t min_bet, int64_t max_bet, int64_t dft_improve_bet, const DeskUser* own,
                             const MyTurnValues& turn);
    void hideMyTurnsBt();
    void hideAddMoneyView();
    void updateOtherButton(int64_t min_bet, int64_t max_bet, int64_t dft_improve_bet, const DeskUser* own);
    void hideOtherTurnsButton();
    std::optional<int> getOnlyCBoxButton() const;
    void setOperableCurrentRound(int active);
    void setIsGivingCard(bool flag = false);

    // ============ menu, gestures and buttons (GameViewMenu.cpp) ============
    // Runs `fn` once after `seconds` as an action of the view (stopped with the view's actions);
    // nothing without a function.
    void delayRun(double seconds, std::function<void()> fn);
    void enter() override;
    void initMenu();
    void showMenu();
    void hideMenu();
    void initTouchEvent();
    void initBtn();
    void setAudioBtnVisible(bool visible);
    // The CHECK_CHIP_TO_SET_DOWN answer (an invalid reader when there is none).
    void checkChipToSetDown(const Reader& answer);
    // True when the invite button now stands on that seat.
    bool showInviteFriendBtn(int screenIndex);
    void release();
    void closeAllPopupWindow();
    void slideViewByTouchOffset(float dy);

    // ============ voice, show-card offer, emoticons, spotlight (GameViewEffects.cpp) ============
    void startRecordVoice();
    void stopRecordVoice();
    void changeVoiceToRecord();
    void changeVoiceToCancel();
    void setVoiseCanBeUsed();
    // Voice entry {uin, duration}.
    void onPlayingVoice(const nlohmann::json& entry);
    void removeAllPlayingVoice();
    void setShowCardType(int kind);
    void resetShowCardBtn();
    void interactPhizAnimation(int64_t fromUin, int64_t toUin, int expressionId);
    std::shared_ptr<eng::Node> getForcusLight();
    void setForcusLightAngle(const std::shared_ptr<User>& seat);
    void hideForcusLight();
    void showWaitStartGame(bool noAnimation = false);
    void hideWaitStartGame();
    void updateProfitData();
    void updateRightInDesk();
    // The seat widget shown for that player (inAll: any user the desk knows, else seated only).
    std::shared_ptr<User> getUserWidgetByUin(std::optional<int64_t> uin, bool inAll = false) const;
    void pushUpMyself();
    void speechToTextStatusChanged(const nlohmann::json& status);
    void speechToTextVolumeChanged(const nlohmann::json& volume);
    void cleanupView() override;
    void removeVoiceByShort(std::function<void()> cb);
    void setShowCardBtn(const nlohmann::json& data);

    // ============ markers, time bank, insurance claims (GameViewMarkers.cpp) ============
    void initDAndSAndBWidget();
    std::optional<MarkerPoint> getDOrSOrBWidgetPosBySeatId(std::optional<int64_t> seatid) const;
    void updateAndVisibleSAndBWidget(bool visible, bool keepVisibility = false);
    void initCallTime();
    void updateCallTimeStatus();
    void setCallTimeVisible();
    void updateCallTimeWithUsed(int64_t uin, int64_t secondsLeft, int64_t uses);
    int getOperatorRemainTime() const;
    void notifyInsurance();
    // The last payout moment (0 for no claim); then the step.
    double showCoinActions(const ChainStep& step = {});
    void flyChipsAfterWinInsurance(const std::shared_ptr<User>& seat, int64_t amount);

    // ============ sub-controllers, multi-run boards, rest of board (GameViewBoards.cpp) ============
    void initAuthority(int flag);
    void initRiskControl();
    void initHouseHolder();
    void showAuthorityBtn();
    void hideAuthorityBtn();
    void doMultipleCard(const Reader& result);
    double giveMultiDeskCard(const Reader& result);
    void batchMultiDeskCardAnimation(int current, int next);
    void _giveMultiDeskCardAnimation(const DeskCards::MultiCard& card);
    void processBatchResult(const std::shared_ptr<Card>& lastCard);
    void userCheckLeftCards();
    void _checkLeftCardAnimation(const DeskCards::LeftCard& card);
    void afterShowLeftCards();
    void updateAthorityStatus(int64_t uin);
    void resetSomeVariable();
    void deskResetNtf();

    // ============ seat keeping, self-check, record mode, own hand type (GameViewChecks.cpp) ============
    void notifyOccupySeat(const Reader& push);
    int getDeskCardsFanPaiIndex() const;
    int getDeskCardNum() const;
    void initUICheck();
    // Runs the check kind by kind in order and stops at the first fatal finding, which raises
    // APPLICATION_ACTIONS_EVENT {type "show"}; `note` names the moment.
    void doUICheck(const std::vector<int>& kinds, std::string_view note = {});
    void setGameReBackFlag(bool on);
    bool getGameReBackFlag() const;
    void updateDeskCardFormation(int index);
    std::shared_ptr<MySelfUser> getMySelf() const;
    // The older chat layer: nothing in the system makes or reaches it.
    void initChat();
    void showChat();
    void hideChat();
    void showOrNotChatBtn();

    // ============ fields the controller, the widgets and the self-check read ============
    // Written by the view itself, but for `hand` (HandState.h says who writes each flag) and
    // total_chips_detail_multicard (beginResult); the controller and the widgets change the view's
    // state only through the named operations above.
    // construction and seats
    eng::Size winSize;
    std::shared_ptr<eng::ui::Widget> gui;
    std::map<int, std::shared_ptr<User>> _rightUsers; // by screen index
    std::shared_ptr<MySelfUser> myself;
    std::shared_ptr<DeskCards> _deskCards;
    std::shared_ptr<GameChipHeaps> _deskChipHeaps;
    std::shared_ptr<eng::Node> game_info_panel;
    // the hand
    HandState hand; // its flags; HandState.h says who writes each and when
    int cur_batch_index_old = 0;
    std::vector<int64_t> total_chips_detail_multicard; // one pot's chips per board
    // the action bar and the pre-action boxes
    std::shared_ptr<TotalChipsLabel> totalTipsL;
    std::shared_ptr<CallTime> _CallTime;
    // the sub-controllers (never torn down by the view)
    std::shared_ptr<RiskController> _RiskControl;
    // carries the desk clock's one-second tick (the table controller's)
    std::shared_ptr<eng::Node> _countDownNode;

private:
    friend class GameViewHelper; // the panel host's state lives in the view
    friend struct GameViewProbe; // tests/support/GameViewProbe.h: what the view's tests read and set

    std::weak_ptr<GameViewHost> host_;

    // --- the view's own state: seats, the hand's timing, its widgets and sub-controllers ---
    int seatLimit = SeatGeometry::DEFAULT_SEAT_LIMIT;
    std::map<int64_t, std::shared_ptr<User>> _users; // by server seat
    std::map<int, std::shared_ptr<UserSeatBtn>> seatBtn;
    std::shared_ptr<UserInviteBtn> btn_invite;
    float DESK_CARD_POSY = 0;
    bool isShowRightPanelBtn = false; // restored by the panel host when the quick menu closes
    std::shared_ptr<SpecialStyle> specialStyle;
    double turnDelay = 0;
    double riverDelay = 0;
    double timeCollectChip = 0;
    Reader gameOverInfo; // invalid while no result is being settled
    int64_t nTotalChipNum = 0;
    std::shared_ptr<GameMyBtn> m_panBtnBet;
    std::shared_ptr<GameOtherBtn> panOtherButton;
    std::shared_ptr<Menu> _menu;
    std::shared_ptr<Dealer> dealer;
    // voice: -1 while a recording start or stop is asked for, then the recorder's start code
    int stopRecordVoiceCode = -1;
    std::shared_ptr<AuthorityController> _Authority;
    std::shared_ptr<HouseHolderController> _HouseHolderControl;
    std::shared_ptr<GameUICheck> ui_check;

    // --- construction, layout and seat points (GameView.cpp) ---
    // The layout widget of that name anywhere under `gui`, or nothing.
    std::shared_ptr<eng::ui::Widget> seek(const std::string& name) const;
    // A design point (750 x 1334) scaled to the window.
    eng::Vec2 designPoint(float x, float y) const;
    std::weak_ptr<GameView> weakSelf() { return std::static_pointer_cast<GameView>(shared_from_this()); }
    // The rest-of-board offer's tap: sends the paid request; a refusal or time-out ends the wait.
    void requestLeftCards();
    void leftCardsRefused();
    void initPublicModule();
    void init();
    void initOtherTurnsButton();
    void initMyTurnsBt();
    void initDeskPool();
    void initLeftCardBtn();
    void initAuthorityPos();
    void initShowLeftPanelBtn();
    void initDeviceStatus();
    void initGameChipHeaps();
    void initNineUser(int limit);
    void initMySelf(float scale, float x, float y, const std::shared_ptr<eng::Node>& node);
    void initSeatDownBtn();
    // Nothing in the system calls these three.
    void initRootTouch();
    void forceAdjustMyTurnsButton();
    void forceAdjustAddMoney();
    SeatGeometry geometry_;
    std::vector<SeatGeometry::Point> SelectePoint;
    std::shared_ptr<eng::Node> _userLayer;
    std::shared_ptr<eng::Node> panDeskPool, lblDeskPoolChip;
    std::shared_ptr<eng::Node> btnRTRecord, btn_ShowLeftPanel;
    eng::Vec2 auorityHidePos, auorityShowPos;
    bool isShowAuthorityBtn = false;
    std::shared_ptr<DeviceStatus> deviceStatus_;

    // --- seat mapping, entry, information row, dealer button (GameViewSeats.cpp) ---
    // The community-card row's scale: five cards of the card art fit between the side seats.
    static constexpr float DESK_CARD_SCALE = 0.8f;
    // The community-card row's slots: a card past them has no place on the row.
    static constexpr int DESK_CARD_SLOTS = 5;
    int oldDealerIndex = -1;
    // _users from the seated list: the own record to `myself`, any other to its screen seat.
    void rebuildUsers();
    // Every seat widget and `myself`: show, ready, hide.
    void resetAndHideSeats();
    // A screen seat whose widget (and, at 1, `myself`) is hidden.
    bool seatIsFree(int screenIndex) const;
    // Every seated user's record, in the seated list's order, with the seat widget that draws him
    // (users without one are left out).
    std::vector<std::pair<const DeskUser*, std::shared_ptr<User>>> seatedSeats() const;

    // --- leaving, dealing, community cards, collecting bets (GameViewDeal.cpp) ---
    bool playAllChipSound = false;
    // The seated user gets hole cards: his seat is on the desk and he is in game or all-in.
    static bool dealtIn(const DeskUser& record, const std::shared_ptr<User>& seat);

    // --- settlement (GameViewSettle.cpp) ---
    int _gameOverRef = 0;
    std::set<int> batchHasBill;
    double delayAfterCollect = 0.5;
    // The end chain found the rest of the board asked for and left the end of the hand to it.
    bool endChainWaitingForLeftCards_ = false;
    // The rest-of-board offer waits for the board still being dealt; the end chain's withdrawal
    // cancels it.
    bool leftCardOfferDue_ = false;
    // The desk information row stepped aside while the boards of a multi-run hand lie on the table
    // (the first board slides to the row's place); it comes back at the table's clear.
    bool infoRowAsideForBoards_ = false;
    // The seat widget that draws that very player (seated), else nothing.
    std::shared_ptr<User> seatShowing(const std::optional<int64_t>& uin) const;
    // Pays a holder without a seat on the table: the pot counts down, his shares leave the lists.
    void payWithoutSeat(const DeskUser& holder, bool multiRun);

    // --- phase nodes, end of a hand, action-bar hand-off (GameViewPhases.cpp) ---
    std::shared_ptr<PhaseNode> nodeGameStart, nodeGameBiling, _delayNode, addTimeNode;
    // CMD_NOTIFY_SERVER_START went for the hand being settled (at most one per hand).
    bool readyNoticeSent_ = false;
    // Runs `fn` once after `seconds` as an action of `node` (the one delayed call of the view, its
    // phase nodes and the end-delay node); the action, or nothing without a function.
    static std::shared_ptr<eng::Action> runAfter(eng::Node& node, double seconds, std::function<void()> fn);
    // The phase node in that slot, made and added to the view on first use.
    std::shared_ptr<PhaseNode> phaseNode(std::shared_ptr<PhaseNode>& slot);
    // The delayed part of the end-of-hand clear: the ready notice.
    void sendReadyNotice();
    // Every seated user's seat reset for a new hand, with the bet it still holds.
    void readySeatsForNewHand();
    void showPotLabel(int64_t amount);
    void setPreActionBoxesVisible(bool visible);

    // --- menu, gestures and buttons (GameViewMenu.cpp) ---
    struct TouchData {
        eng::Vec2 pos;
        double time = 0;
    };
    TouchData _touchData;
    GestureClassifier gestures_;
    std::shared_ptr<eng::ui::Widget> btnChatAudio, bnt_chat_text;
    float bnt_chat_text_srcx = 0;
    GestureClassifier::TableState gestureTable() const;
    // What the table does for one move of a pull (follows it, asks for a panel).
    void applyPull(const GestureClassifier::MoveAction& action);

    // --- voice, show-card offer, emoticons, spotlight (GameViewEffects.cpp) ---
    eng::Vec2 posAudioBegan;
    std::shared_ptr<eng::Node> m_voiceNodeRecord, m_voiceNodeCancel, m_voiceNodeShort;
    int m_voiceTime = 0;
    std::shared_ptr<eng::Node> _forcusLight;
    // A release of the voice button that came before the recorder answered, done when it answers.
    enum class VoiceRelease { None, Send, Cancel };
    VoiceRelease voiceRelease_ = VoiceRelease::None;
    // The voice button's four touch phases.
    void onVoiceButton(eng::ui::Widget* sender, eng::ui::TouchEventType type);
    // A release: `send` (on the button, or away with the record look) stops and sends the clip, else
    // the recording is cancelled.
    void releaseVoiceButton(bool send);

    // --- markers, time bank, insurance claims (GameViewMarkers.cpp) ---
    std::shared_ptr<eng::Sprite> smallBlindWidget, bigBlindWidget;
    // The claims already paid in this hand (cleared at each hand's start): the same list asked again
    // opens its notices but pays nothing.
    std::vector<DeskClaim> shownClaims_;

    // --- sub-controllers, multi-run boards, rest of board (GameViewBoards.cpp) ---
    int batch_num = 0;
    int cur_batch_index = 0;
    std::vector<DeskMultiBoard> multi_cards;
    // A forgotten all-in controller that no newer one replaced: it keeps its registrations and answers
    // its events until one is made again, and dies with the view.
    std::shared_ptr<RiskController> keptRiskControl_;
    // The result notice and the payout of the board just dealt (1 s after its last card turned).
    void billBoard(int board);

    // --- seat keeping, self-check, record mode, own hand type (GameViewChecks.cpp) ---
    // A hand starts (the clear at its start): the self-check may ask for one resynchronisation again.
    static void selfCheckNewHand();
};
