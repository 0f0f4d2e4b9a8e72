// GameController: the table controller, module name "game". The module registry constructs it first
// at start-up and it lives for the whole run. It owns the table view, made when the module is shown
// and destroyed when it is removed (`remove` also clears the desk's room and desk ids and the
// settlement flags; the rest of the desk model stays until the next entry replaces it). Whole-run
// events: the desk entry request `NET_INPUT_REQ` (sends `INPUT`, resends on -1 twice, then toasts and
// reports failure type 5) and the enter push `NET_INPUT_GAME_EVT` (`processInputGameEvt`: model
// first, the fingerprint for another player's entry, then the table; the player's own entry closes
// the full-screen wait and tells the host app of the entry). The other pushes of a hand are applied
// by the table core's later handlers through the same desk model operations.
// Until the table view exists its place is held by a bare layer on the game layer, so that the
// entry's steps that need a view run. Frame-loop thread only.
#pragma once

#include "framework/vc/Controller.h"
#include "net/NetResponse.h"

#include <nlohmann/json.hpp>

class GameController : public Controller {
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
