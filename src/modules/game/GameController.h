// GameController: the table controller, module name "game". The module registry constructs it first
// at start-up and it lives for the whole run. It owns the table view, made when the module is shown
// and destroyed when it is removed (`remove` also clears the desk's room and desk ids and the
// settlement flags; the rest of the desk model stays until the next entry replaces it). Whole-run
// events: the desk entry request `NET_INPUT_REQ` (sends `INPUT`, resends on -1 twice, then toasts and
// reports failure type 5) and the enter push `NET_INPUT_GAME_EVT` (`processInputGameEvt`: model
// first, the fingerprint for another player's entry, then the table; the player's own entry closes
// the full-screen wait and tells the host app of the entry). The other pushes of a hand are applied
// by the table core's later handlers through the same desk model operations.
// It is also the table view's host (GameViewHost): every model write that the view's choreography
// asks for is made here, at the moment the view asks (GameControllerHost.cpp). Frame-loop thread only.
#pragma once

#include "framework/vc/Controller.h"
#include "modules/game/GameViewHost.h"
#include "net/NetResponse.h"

#include <nlohmann/json.hpp>

class GameController : public Controller, public GameViewHost {
public:
    static constexpr const char* TAG = "GameController";
    static constexpr float loadingDelayTime = 0.2f;
    static constexpr int giveCardAnimationTime = 2;
    static constexpr double kInputTimeout = 10.0;
    static constexpr int kInputResends = 2;

    void initGlobalEvent() override;
    void initModuleEvent() override;
    void removeModuleEvent() override;
    std::shared_ptr<View> initView(const Args& args) override;
    void remove() override;
    void initData();

    // The desk entry request with the entry body.
    void onInputReq(const nlohmann::json& body);
    // The enter push, or the desk re-query's answer handed over as the own entry (blackBack true).
    void processInputGameEvt(const NetResponse& rsp, bool blackBack = false);

    const char* tag() const override { return TAG; }

    // --- the table view's host (GameControllerHost.cpp) ---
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
    void updateQueryDeskInfo(const Reader& reply) override;
    void updateRecordInDeskRoundID(const Reader& reply) override;

    int inputDeskTryNum = 0;
    bool desk_init_success = false;
    bool bolTimeOutToDrop = true;
    bool isSelfExit = false;
    bool startVoiceCallBacking = false;

private:
    void sendInput(nlohmann::json body);
    void onOwnEntry(bool blackBack);
    void notifyEntrySuccess();
};
