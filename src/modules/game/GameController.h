// GameController: the table controller, module name "game". The module registry constructs it first
// at start-up and it lives for the whole run. It owns the table view (GameView), made when the module
// is shown and destroyed when it is removed, and it is the view's host: every write to the desk model
// that the view's choreography asks for goes through the GameViewHost operations below.
//
// It is the one writer of the table: it owns every desk push event, applies each push to the desk
// model first, then judges the desk fingerprint (on a mismatch it logs the push's command, raises
// APPLICATION_ACTIONS_EVENT {type "show"} so that the overlay re-queries the whole desk, and stops),
// and only then calls the view. A handler that needs the view does nothing more without it. It also
// turns every player intention (the NET_*_REQ events and the panels' open events) into a request.
//
// Events: the whole-run events (globalEvents) are registered at construction (initGlobalEvent) and
// stay; the view events (viewEvents, one row per event with its kept flag) are registered at each
// showing (initModuleEvent), and removal unregisters every row but the kept ones, whose handling then
// runs with no view until the next showing.
// Delayed work that outlives the view (the pre-selected action, the all-in panel steps, the voice
// queue's hand-over) hangs on the global layer and holds the view through a ViewHandle, so it does
// nothing once that view is gone; the hand's own steps run on the view's phase nodes and die with it.
// Counts, for the exit line of the desktop client: hands followed (result pushes applied),
// fingerprints checked and mismatches. Frame-loop thread only.
//
// Implementation, one file per concern:
//   GameController.cpp          life cycle, the event tables, the view's making and teardown, the
//                               fingerprint judge and the shared helpers
//   GameControllerRequests.cpp  bets, folds, seats, exit, chat and buy-in requests; chip changes
//   GameControllerEntry.cpp     desk entry, enter pushes, sitting, standing and seat keeping
//   GameControllerStart.cpp     the two start pushes and the start-of-hand chain (timing in StartChain)
//   GameControllerHand.cpp      community cards, bets, folds, exits, the result, shown hands, the turn,
//                               the menu and the end-of-hand boards
//   GameControllerRisk.cpp      the time bank and the all-in relay
//   GameControllerOwner.cpp     buy-in authorization, room-owner pushes, the desk clock, the voice switch
//   GameControllerSocial.cpp    in-desk panels, hand records, statistics, chat, voice and emoticons
//   GameControllerHost.cpp      the GameViewHost operations (model writes the view asks for)
#pragma once

#include "framework/vc/Controller.h"
#include "modules/game/GameViewHost.h"
#include "net/NetResponse.h"

#include <nlohmann/json.hpp>

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class Desk;
class GameView;
namespace table {
class User;
}

// Payload of NET_EXIT_REQ: called with the exit answer's code (-200 when none came).
struct ExitRequest {
    std::function<void(int ret)> callback;
};

class GameController : public Controller, public GameViewHost {
public:
    static constexpr const char* TAG = "GameController";
    static constexpr float loadingDelayTime = 0.2f;
    static constexpr int giveCardAnimationTime = 2;
    static constexpr double kInputTimeout = 10.0;
    static constexpr int kInputResends = 2;
    static constexpr double kOwnEntryRiverDelay = 1.4;
    static constexpr float kPreActionDelay = 0.5f;
    static constexpr double kFoldToastTime = 2.0;

    // Hands, checks and mismatches since the start of the run.
    struct Stats {
        int hands = 0;
        int checks = 0;
        int mismatches = 0;
    };

    // --- life cycle (GameController.cpp) ---
    void initGlobalEvent() override;
    void initModuleEvent() override;
    void removeModuleEvent() override;
    void removeGlobalEvent();
    std::shared_ptr<View> initView(const Args& args) override;
    void remove() override;
    void initData();
    const char* tag() const override { return TAG; }
    // The table view while it exists and is in the scene, else nothing.
    std::shared_ptr<GameView> gameView() const;
    const Stats& stats() const { return stats_; }

    // --- requests (GameControllerRequests.cpp) ---
    void onFollowReq(const nlohmann::json& payload);
    void onGiveUpReq(const nlohmann::json& payload);
    void onAutoSitDownReq();
    void onStandUpReq();
    void onExitReq(const ExitRequest& request);
    void onChatReq(const nlohmann::json& payload);
    void onExchangeChipsReq(const nlohmann::json& payload);
    void onUserChipsChange(const NetResponse& rsp);

    // --- entry, sitting, standing, seat keeping (GameControllerEntry.cpp) ---
    void onInputReq(const nlohmann::json& body);
    // The enter push, or the desk re-query's answer handed over as the own entry (blackBack true).
    void processInputGameEvt(const NetResponse& rsp, bool blackBack = false);
    void processSitdownEvt(const NetResponse& rsp);
    void processStandUpEvt(const NetResponse& rsp);
    void checkChipToSetDown(const nlohmann::json& payload);
    void requestSitdownByIndex(const nlohmann::json& payload);
    void processSitDownRsp(std::optional<int64_t> result);
    void reqOccupySeat(const nlohmann::json& payload);
    void notifyOccupySeat(const NetResponse& rsp);

    // --- start of a hand (GameControllerStart.cpp) ---
    void processGameStartEvt(const NetResponse& rsp);
    // The model part of the first start push: the settlement flags off, the push applied, its
    // fingerprint judged (false on a mismatch). The handler runs it between the view's steps.
    bool applyGameStart(const NetResponse& rsp);
    void processGameStartWithRealyEvt(const NetResponse& rsp);

    // --- board, bets, folds, exits, result, turns (GameControllerHand.cpp) ---
    void processOpenSharedCardsEvt(const NetResponse& rsp);
    void processFllowEvt(const NetResponse& rsp);
    // The model part of the bet push: applied and its fingerprint judged (false on a mismatch).
    bool applyFollow(const NetResponse& rsp);
    void processGiveUpEvt(const NetResponse& rsp);
    void processExitGameEvt(const NetResponse& rsp);
    void processResultEvt(const NetResponse& rsp);
    void showUserCards(const NetResponse& rsp);
    void showCards(const nlohmann::json& payload);
    void setShowCards(const nlohmann::json& payload);
    void changeButtonStatus(const nlohmann::json& payload);
    void hideMyTurnsBnt();
    void handleNotifyOperatorActive(const NetResponse& rsp);
    void processMenuShow();
    void processMenuHide();
    void processExitToOther(const nlohmann::json& payload);
    void notityProcessBatchResult(const std::any& payload);
    void notityAfterShowLeftCards();
    void updateDeskCardFormation(const nlohmann::json& payload);
    void openRestShareCardsNotify(const NetResponse& rsp);

    // --- time bank and all-in relay (GameControllerRisk.cpp) ---
    void handleCallTime();
    void someoneUserCallTime(const NetResponse& rsp);
    void updateUsersCallTime(const NetResponse& rsp);
    void notifyInsuranceInfo(const NetResponse& rsp);
    void lingXianInsurance(const NetResponse& rsp);
    void nofityChipsDetail(const NetResponse& rsp);
    void notifyWhoBuyInsurance(const NetResponse& rsp);
    void claimInsurance(const NetResponse& rsp);
    void notifyUserRiskType(const NetResponse& rsp);
    void notifyUserDivideOrMultipleCard(const NetResponse& rsp);
    void notifyInsuranceDelay(const NetResponse& rsp);
    void notifyInsuranceAction(const NetResponse& rsp);
    // From the push (a record), or from the community cards with the street (3 turn, 4 river).
    void notifyNoNeedBuyInsurance(const NetResponse* rsp, std::optional<int> street = std::nullopt);
    void notifyUserAgreedDivide(const NetResponse& rsp);
    void notifyUserBackInMain(const NetResponse& rsp);
    void nofityAsyncTime(const NetResponse& rsp);
    void notifyRiskTimeOut(const NetResponse& rsp);

    // --- authorization, owner pushes, desk clock (GameControllerOwner.cpp) ---
    void notifyAuthorityToMaster(const NetResponse& rsp);
    void notifyAuthorityToUser(const NetResponse& rsp);
    void notifyAuthorityResult(const NetResponse& rsp);
    void authorityCountNotify(const NetResponse& rsp);
    void userStatusChangeNotify(const NetResponse& rsp);
    void getInGroundHandler();
    void backGroundHandler() {}
    void puaseDeskNotify(const NetResponse& rsp);
    void restartDeskNotify(const NetResponse& rsp);
    void settingDeskNotify(const NetResponse& rsp);
    void gameLeftTimeTips(const NetResponse& rsp);
    void deskResetNtf(const NetResponse& rsp);
    // Restarts the desk clock at t seconds; nothing for a missing or negative t.
    void updateGameLeftTime(std::optional<int64_t> seconds);
    void setVoiseCanBeUsed();
    // The clock text of t seconds: "hh:mm:ss", hours not wrapped at 24.
    static std::string clockText(int64_t seconds);

    // --- panels, records, statistics, chat, voice (GameControllerSocial.cpp) ---
    void openInviteInDesk();
    void openRightInDesk(const nlohmann::json& payload);
    void openRecordInDesk();
    void openPanel(const char* name, const nlohmann::json& data = nullptr);
    void removePanel(const char* name);
    void handleRequestProfit();
    void handleRspProfit(const NetResponse& rsp);
    void processGameChatEvt(const NetResponse& rsp);
    void startRecordVoice();
    void stopRecordVoice();
    void cancelRecordVoice();
    void onPlayingVoice(const nlohmann::json& payload);
    void handleInteractPhiz(const NetResponse& rsp);
    // Follow and stop following a player; nothing in the system calls them.
    void payAttentionTo(int64_t toUin);
    void cancelPayAttention(int64_t toUin);

    // --- GameViewHost (GameControllerHost.cpp) ---
    void setGameType(const std::optional<std::string>& type) override;
    void setMeIndex(int meIndex) override;
    void removeExitUser(int64_t uin) override;
    void setSelectedToSetDown(std::optional<int> screenIndex) override;
    void beginSettlement() override;
    void endSettlement() override;
    void readyForNextRound() override;
    void clearForNewHand() override;
    void removeSettleEntry(std::size_t pot, std::size_t entry) override;
    void markPotBilled(std::size_t pot) override;
    void clearShowLeftCard() override;
    void clearOpActive() override;
    void setConfirmFoldFlag(int64_t flag) override;
    void setMyCallTimeCount(int64_t count) override;
    void setOccupyState(int64_t uin, std::optional<int64_t> status, std::optional<int64_t> occupyTime,
                        std::optional<int64_t> occupyStatus) override;
    void setGameReBackFlag(bool on) override;
    void setSelfExit() override;
    void updateMyDeskChips() override;
    void updateQueryDeskInfo(const Reader& reply) override;
    void updateSettinDeskInfo(const Reader& push) override;
    void updateRecordInDeskRoundID(const Reader& reply) override;
    void setRecordChipSelected(std::optional<int> page) override;

    using Handler = std::function<void(const std::any&)>;
    // A view event: registered at each showing; unregistered at the removal unless kept.
    struct ViewEvent {
        int id;
        bool kept;
        Handler handler;
    };
    // The ids of the view events that are kept (or not) after the view is removed, in the current
    // event table's ids.
    std::vector<int> viewEventIds(bool kept);

    int inputDeskTryNum = 0;
    bool desk_init_success = false;
    bool bolTimeOutToDrop = true;
    bool isSelfExit = false;
    bool startVoiceCallBacking = false;

private:
    // --- shared helpers (GameController.cpp) ---
    static Desk& desk();
    static std::optional<int64_t> me();
    // Fingerprint of a push after its model update: true when it counts as matching; on a mismatch
    // the push is logged with its command and the desk is resynchronised.
    bool judge(int cmd, const NetResponse& rsp, std::optional<int64_t> leaveOut = std::nullopt);
    void resync();
    static void toast(const std::string& txt, std::optional<double> time = std::nullopt);
    // The configured error text of a code, or nothing.
    static std::optional<std::string> errorText(int64_t code);
    // A toast of the configured error text of a code; nothing when none is configured.
    static void toastError(int64_t code);
    static void playSound(const char* name);
    // Sends a request through the network client; the callback runs while this controller lives.
    void request(int cmd, std::optional<nlohmann::json> body,
                 std::function<void(const NetResponse&)> callback,
                 std::optional<double> timeout = std::nullopt, bool wait = false,
                 std::optional<std::string> txt = std::nullopt);
    // The seat widget of a seated player, on screen; nothing without a view.
    std::shared_ptr<table::User> seatOf(std::optional<int64_t> uin) const;
    // The timer hand-off and then the spotlight for a seat, if the view is still alive.
    void handTurnTo(const std::shared_ptr<table::User>& seat);
    // The own desk user record, made when missing.
    static void ownStatus(int64_t status);
    void registerModuleEvents();
    // The event tables (GameController.cpp), made at each call: a hot-update restart builds the ids
    // anew. Each handler holds this controller.
    std::vector<std::pair<int, Handler>> globalEvents();
    std::vector<ViewEvent> viewEvents();

    // --- entry (GameControllerEntry.cpp) ---
    void sendInput(nlohmann::json body);
    void onOwnEntry(bool blackBack);
    void notifyEntrySuccess();

    // --- start of a hand (GameControllerStart.cpp) ---
    // 1 s after the deal: the own hand type, the hole-card checks and the first turn.
    void afterDeal();

    // --- all-in relay (GameControllerRisk.cpp) ---
    // The order's wait and panel step; `tips` opens the others' notice instead of the leader's panel.
    void scheduleRiskPanel(bool tips, std::optional<int64_t> resumeTimer, std::optional<int64_t> riskType,
                           std::optional<int64_t> delayTime, const NetResponse& rsp);
    void riskPanelStep(bool tips, std::optional<int64_t> riskType, std::optional<int64_t> delayTime);
    bool involved() const;
    bool leader() const;

    // --- voice (GameControllerSocial.cpp) ---
    void restoreAudioAfterRecording();
    void finishRecording(const nlohmann::json& answer);

    Stats stats_;
    // The seconds the desk clock shows (ticking on the view, which it dies with).
    std::optional<int64_t> remainTime_;
};
