// GlobalController: the overlay controller, module "global". The module registry constructs it
// second (after the table controller) and it lives for the run; the start-up sequence shows it at
// once, so its view (GlobalView, on the root layer Global) exists from then on and is never removed.
// initGlobalEvent registers the thirteen whole-run listeners: the overlay events through which
// every part of the client asks for a toast, the request spinner, the reconnect overlay or the
// full-screen wait; the app's background and foreground notices (APPLICATION_ACTIONS_EVENT, which
// the table also raises to force a full resynchronisation); four pushes of app-wide meaning (gold,
// a server-named client event, a login notice, the account signed in elsewhere); and the
// new-player guide. It has no module events. A request for the view while there is none (before
// the overlay is shown, or after its scene is gone) is dropped. Signed in elsewhere, the connection is
// dropped (no close, so no reconnect of its own) before the views go, the toast and type 1.
//
// Background ("hide"): GAME_BACKGROUND set, recording dropped, voice and music stopped, delivery of
// socket events paused, GET_INTO_BACKGROUND raised. Foreground ("show"): toasts removed, audio reset,
// BACKGROUND_TO_GAME raised, the connection's queued events and pending callbacks dropped and
// delivery resumed; then a changed account closes or reconnects the connection; the same desk is
// re-queried (QUERY_DESK_ON_SHOW, at most 3 sends, a time-out resent 0.5 s later, a failure toasted
// and reported as type 6 1.5 s later) and the answer handed to the table controller as the player's
// own entry; a new entry from the host signs in again; no connection reconnects. Both are ignored
// while GAME_HOT_UPDATE is set. The delays are delayed calls on the root layer Global that hold the
// controller weakly. Frame-loop thread only.
#pragma once

#include "res/config/HostFailure.h"

#include "framework/vc/Controller.h"
#include "net/NetResponse.h"

#include <nlohmann/json.hpp>

#include <memory>

class GlobalView;

class GlobalController : public Controller {
public:
    static constexpr const char* TAG = "GlobalController";
    static constexpr const char* DEFAULT_WAIT_TEXT = "waitting...";
    static constexpr int MAX_QUERY_DESK = 3;
    static constexpr float QUERY_RETRY_DELAY = 0.5f;
    static constexpr float QUERY_FAIL_DELAY = 1.5f;
    static constexpr int QUERY_FAIL_TYPE = hostFailureType(HostFailure::DeskRequeryFailed);
    static constexpr int ELSEWHERE_FAIL_TYPE = hostFailureType(HostFailure::LoggedInElsewhere);

    void initGlobalEvent() override;
    void initModuleEvent() override {}
    void removeModuleEvent() override {}
    std::shared_ptr<View> initView(const Args& args) override;
    // Unregisters the thirteen listeners; nothing calls it.
    void removeGlobalEvent();
    // Forwards to the view's operation of that name, which keeps the overlay's views.
    virtual void removeExistView();

    void onGeneralNotice(const NetResponse& rsp);
    void onGoldUpdate(const std::any& payload);
    void processWaitReq(const nlohmann::json& payload);
    void showDaylyEvent(const NetResponse& rsp);
    void showToast(const nlohmann::json& payload);
    void showLeftCardToast(const nlohmann::json& payload);
    void removeToast();
    void processCoinAnimation(const nlohmann::json& payload);
    void processWaitEvent(const nlohmann::json& payload);
    void onApplicationActions(const nlohmann::json& payload);
    void userLoginElseWhere();
    void handleNewPlayerGuide();

    const char* tag() const override { return TAG; }

    int waittingCount = 0;
    bool waitting = false;
    bool loginWaitting = false;
    int queryDeskNum = 0;

private:
    std::shared_ptr<GlobalView> globalView() const;
    void enterBackground();
    void returnToForeground();
    void queryDesk();
    void onQueryDesk(const NetResponse& rsp);
    void queryDeskFailed();
};
