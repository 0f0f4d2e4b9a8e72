// The overlay controller: the spinner count over requests, time-outs and clean; background and
// foreground with the desk re-query against a scripted server on 127.0.0.1; the app-wide pushes.
// The socket library's clock and the engine's are stepped together by hand.
#include "OverlayFixture.h"

#include "res/config/CMD.h"
#include "res/config/GameStatus.h"

namespace {

// The spinner and the reconnect overlay as the controller and the view see them.
struct WaitState {
    int count;
    bool spinner;
    bool reconnect;
    bool operator==(const WaitState&) const = default;
};

std::ostream& operator<<(std::ostream& o, const WaitState& s) {
    return o << "{count " << s.count << ", spinner " << s.spinner << ", reconnect " << s.reconnect << "}";
}

} // namespace

TEST_F(OverlayTest, SpinnerCountBalancesOverRequestsTimeOutsAndClean) {
    ScriptedServer server;
    server.setScript([](const ferry::Frame& req) -> std::vector<ferry::Frame> {
        if (req.cmd == CMD::STAND_UP) {
            return {{req.cmd, req.seq, 0, 0, ""}};
        }
        return {}; // everything else is never answered
    });
    connectTo(server);
    auto net = GameNetPtr();
    int answered = 0;
    const auto send = [&](int cmd) {
        NetRequest r;
        r.cmd = cmd;
        r.wait = true;
        r.callback = [&answered](const NetResponse&) { ++answered; };
        net->send(std::move(r));
    };
    const auto wait = [](const char* method, int reConnect = 0) {
        raise(ET::GLOBAL_WAIT_NETREQ, {{"method", method}, {"reConnect", reConnect}});
    };
    const auto state = [&] {
        const auto v = view();
        return WaitState{controller().waittingCount, v->getChildByTag(GlobalView::TAG_WAITTING) != nullptr,
                         v->getChildByTag(GlobalView::TAG_RECONNECT) != nullptr};
    };
    const struct {
        const char* what;
        std::function<void()> act;
        WaitState expected;
    } rows[] = {
        {"three requests with the spinner",
         [&] {
             send(CMD::STAND_UP);
             send(CMD::FOLLOW);
             send(CMD::GIVEUP);
         },
         {3, true, false}},
        {"the answered one ends",
         [&] { ASSERT_TRUE(pumpIo([&] { return answered == 1; })); },
         {2, true, false}},
        {"the other two time out after 5 s", [&] { run(5.1); }, {0, false, false}},
        {"two more, dropped by clean",
         [&] {
             send(CMD::FOLLOW);
             send(CMD::GIVEUP);
             net->clean();
         },
         {0, false, false}},
        {"three adds and two removes",
         [&] { wait("add"), wait("add"), wait("add"), wait("remove"), wait("remove"); },
         {1, true, false}},
        {"the third remove", [&] { wait("remove"); }, {0, false, false}},
        {"a remove without an add", [&] { wait("remove"); }, {0, false, false}},
        {"the reconnect overlay twice, and the spinner: both show",
         [&] { wait("add", 1), wait("add", 1), wait("add"); },
         {1, true, true}},
        {"one reconnect remove", [&] { wait("remove", 1); }, {1, true, false}},
        {"a method that is neither", [&] { wait("hide"); }, {1, true, false}},
        {"the last remove", [&] { wait("remove"); }, {0, false, false}},
    };
    for (const auto& r : rows) {
        r.act();
        EXPECT_EQ(state(), r.expected) << r.what;
    }
    EXPECT_EQ(answered, 3) << "the time-outs called back, the cleaned requests did not";
}

// Re-query answers -> how many queries, when each was sent, and when the failure came (type 6 and
// its toast 1.5 s after the last answer). A time-out is the socket library's 5 s; an answer of the
// server arrives on the frame after its query. Each hand-over between the engine's clock and the
// socket library's may land a frame early, so the n-th hop is allowed n frames.
TEST_F(OverlayTest, DeskReQueryRetriesTimeOutsAndFailsOnARefusalOrTheThirdTry) {
    const struct {
        std::vector<int> answers; // -200: never answered
        std::vector<double> sentAt;
        double failAt; // -1: no failure
    } rows[] = {
        {{-200, -200, -200}, {0, 5.5, 11.0}, 17.5},
        {{-200, 1071}, {0, 5.5}, 7.05},
        {{1071}, {0}, 1.55},
        {{0}, {0}, -1},
    };
    const auto slack = [](size_t hops) { return kStep * static_cast<double>(hops) + 0.01; };
    for (const auto& row : rows) {
        SetUp();
        ScriptedServer server;
        size_t queries = 0;
        server.setScript([&](const ferry::Frame& req) -> std::vector<ferry::Frame> {
            if (req.cmd != CMD::QUERY_DESK_ON_SHOW) {
                return {};
            }
            const int ret = row.answers.at(std::min(queries++, row.answers.size() - 1));
            if (ret == -200) {
                return {};
            }
            ferry::Frame answer{req.cmd, req.seq, ret, 0, ""};
            if (ret == 0) {
                answer.body = serialized("EvtDeskUserEnter", {{"op_uin", kMe},
                                                              {"deskid", 77},
                                                              {"roomid", 10008},
                                                              {"status", 1},
                                                              {"invite_code", "100001"}});
            }
            return {answer};
        });
        connectTo(server);
        auto& game = *ModuleManager::get().game;
        game.show();
        game.desk_init_success = true;
        const auto tableBefore = game.view();
        const double t0 = now();
        raise(ET::APPLICATION_ACTIONS_EVENT, {{"type", "show"}});
        EXPECT_FALSE(game.hasView()) << "the table goes while the desk is re-queried";
        EXPECT_NE(view()->getChildByTag(GlobalView::TAG_FULL_WAIT), nullptr);

        std::vector<double> sentAt;
        int seen = 0;
        bool answered = false;
        // Queries go out from the raise above or from the engine's timers, never from a socket
        // delivery, so a query is noted between the frame's tick and its socket update: its answer
        // cannot have been taken yet, and the wait for it does not race the update.
        const auto noteQuery = [&] {
            if (controller().queryDeskNum <= seen) {
                return;
            }
            seen = controller().queryDeskNum;
            sentAt.push_back(now() - t0);
            const int ret = row.answers.at(std::min<size_t>(seen - 1, row.answers.size() - 1));
            if (ret != -200) {
                EXPECT_TRUE(ferry.waitForIo(std::chrono::seconds(3))) << "the server's answer";
            }
            answered = ret == 0;
        };
        noteQuery();
        while (!answered && now() - t0 < 20 && platform->errors.empty()) {
            eng::Director::getInstance()->tick(kStep);
            noteQuery();
            ferry.update(kStep);
        }
        if (answered) {
            step(); // the frame after the answer
        }
        ASSERT_EQ(sentAt.size(), row.sentAt.size());
        for (size_t i = 0; i < sentAt.size(); ++i) {
            EXPECT_NEAR(sentAt[i], row.sentAt[i], slack(i)) << "query " << i + 1;
        }
        if (row.failAt < 0) {
            EXPECT_TRUE(platform->errors.empty());
            ASSERT_TRUE(game.hasView()) << "the table is shown again";
            EXPECT_NE(game.view(), tableBefore) << "and rebuilt";
            EXPECT_EQ(Cache::instance().desk->deskid, 77) << "from the answer, as the own entry";
            EXPECT_EQ(platform->methods, std::vector<int>{2});
            EXPECT_FALSE(Cache::instance().user->data.value("come_back", true)) << "no second success notice";
            EXPECT_EQ(view()->getChildByTag(GlobalView::TAG_FULL_WAIT), nullptr) << "the wait is hidden";
        } else {
            ASSERT_EQ(platform->errors.size(), 1u);
            EXPECT_EQ(platform->errorType(0), 6);
            EXPECT_NEAR(platform->errorAt[0] - t0, row.failAt, slack(sentAt.size()));
            EXPECT_EQ(view()->queuedToasts().front(), GameTxt::text("tip_error_desc_6"));
            EXPECT_FALSE(game.hasView()) << "the table stays removed";
            EXPECT_NE(view()->getChildByTag(GlobalView::TAG_FULL_WAIT), nullptr) << "and the wait up";
            run(5);
            EXPECT_EQ(controller().queryDeskNum, static_cast<int>(row.sentAt.size()))
                << "nothing more is sent";
        }
        server.stop();
        TearDown();
    }
}

TEST_F(OverlayTest, BackgroundPausesDeliveryAndStopsTheAudio) {
    ScriptedServer server;
    connectTo(server);
    raise(ET::APPLICATION_ACTIONS_EVENT, {{"type", "hide"}});
    EXPECT_TRUE(G().GAME_BACKGROUND);
    EXPECT_TRUE(ferry.isSchedulePaused());
    EXPECT_TRUE(platform->called("cancelRecordVoice"));
    EXPECT_EQ(intoBackground, 1);

    // A push sent meanwhile is held, and dropped on return: nothing is applied between the two.
    int gold = 0;
    ko::event().addEvent(ET::REFRESH_USER_GOLD, [&] { ++gold; });
    server.sendFrame({CMD::UPDATA_GOLD_EVT, 0, 0, 0, serialized("EvtUpdataGold", {{"gold", 5}})});
    ASSERT_TRUE(ferry.waitForIo(std::chrono::seconds(3)));
    run(0.5);
    EXPECT_EQ(gold, 0);
    view()->showToast({{"txt", "before"}});

    // While a hot update runs, "show" changes nothing at all.
    G().GAME_HOT_UPDATE = true;
    raise(ET::APPLICATION_ACTIONS_EVENT, {{"type", "show"}});
    EXPECT_TRUE(ferry.isSchedulePaused());
    EXPECT_EQ(view()->queuedToasts().size() + view()->shownToasts().size(), 2u);
    EXPECT_EQ(backToGame, 0);
    G().GAME_HOT_UPDATE = false;

    raise(ET::APPLICATION_ACTIONS_EVENT, nlohmann::json::object()); // no type: ignored
    raise(ET::APPLICATION_ACTIONS_EVENT, {{"type", "show"}});
    EXPECT_FALSE(G().GAME_BACKGROUND);
    EXPECT_FALSE(ferry.isSchedulePaused());
    EXPECT_EQ(backToGame, 1);
    EXPECT_TRUE(view()->shownToasts().empty());
    run(0.5);
    EXPECT_EQ(gold, 0) << "the held push was dropped";
    EXPECT_EQ(controller().queryDeskNum, 1);
}

// The table forces a resync while the player records a voice message: the recording is dropped
// while the voice player still counts it, and only then is its flag cleared.
TEST_F(OverlayTest, AForcedResyncCancelsTheRecordingBeforeClearingItsFlag) {
    ScriptedServer server;
    connectTo(server);
    VoiceManager::get().isRecordingVoice = true;
    MusicPlayer::get().setEffectMute(true);
    raise(ET::APPLICATION_ACTIONS_EVENT, {{"type", "show"}});
    EXPECT_TRUE(platform->called("cancelRecordVoice(recording)"));
    EXPECT_FALSE(VoiceManager::get().isRecordingVoice);
    EXPECT_FALSE(MusicPlayer::get().effect_mute);
}

// A resync in the middle of a clip ends its slot: the next clip waits for the next add, and the
// stopped slot's end timer never fires (it would start the next clip over a running one later).
TEST_F(OverlayTest, AResyncMidClipEndsTheSlot) {
    ScriptedServer server;
    connectTo(server);
    VoiceManager::reset();
    auto& voices = VoiceManager::get();
    voices.addVoice({{"uin", 1}, {"duration", 3}});
    voices.addVoice({{"uin", 2}, {"duration", 3}});
    run(1.0);
    ASSERT_TRUE(voices.isPlayingVoice);
    raise(ET::APPLICATION_ACTIONS_EVENT, {{"type", "show"}});
    EXPECT_FALSE(voices.isPlayingVoice);
    EXPECT_FALSE(voices.handlerPlaying);
    EXPECT_FALSE(voices.handlerTiming);
    EXPECT_EQ(voices.waiting(), 1u);
    run(5.0);
    EXPECT_FALSE(voices.isPlayingVoice) << "nothing starts until a clip is added";
    EXPECT_EQ(voices.waiting(), 1u);
    voices.addVoice({{"uin", 3}, {"duration", 3}});
    EXPECT_TRUE(voices.isPlayingVoice);
    EXPECT_EQ(voices.waiting(), 1u) << "the older clip plays first";
}

TEST_F(OverlayTest, ReturnWithAnotherAccountSignsInAgainWithoutAReQuery) {
    ScriptedServer server;
    connectTo(server);
    platform->accountChange = true;
    raise(ET::APPLICATION_ACTIONS_EVENT, {{"type", "show"}});
    EXPECT_NE(view()->getChildByTag(GlobalView::TAG_FULL_WAIT), nullptr);
    EXPECT_FALSE(platform->called("judgeInBack"));
    EXPECT_EQ(controller().queryDeskNum, 0);
    // The library reports no close for a connection dropped on purpose: the client connects again
    // at once, and the new connection signs in with the host's account.
    const int before = signIns;
    ASSERT_TRUE(pumpIo([&] { return signIns > before; }));
    EXPECT_TRUE(server.waitAccepted(2));
    for (const auto& f : server.waitFrames(0)) {
        EXPECT_NE(f.cmd, static_cast<uint32_t>(CMD::QUERY_DESK_ON_SHOW));
    }
}

TEST_F(OverlayTest, ReturnWhileDisconnectedShowsTheReconnectOverlayAndReconnects) {
    ScriptedServer server;
    connectTo(server);
    ferry.disconnect();
    ASSERT_FALSE(ferry.isConnected());
    raise(ET::APPLICATION_ACTIONS_EVENT, {{"type", "show"}});
    EXPECT_EQ(controller().queryDeskNum, 0);
    EXPECT_TRUE(controller().loginWaitting);
    EXPECT_NE(view()->getChildByTag(GlobalView::TAG_RECONNECT), nullptr);
    ASSERT_TRUE(pumpIo([&] { return !controller().loginWaitting; })) << "the overlay goes when it opens";
    EXPECT_EQ(view()->getChildByTag(GlobalView::TAG_RECONNECT), nullptr);
}

TEST_F(OverlayTest, ReturnToANewEntryRebuildsTheTableAndSignsInAgain) {
    ScriptedServer server;
    connectTo(server);
    auto& game = *ModuleManager::get().game;
    game.show();
    const auto before = game.view();
    platform->inBack = false;
    const int signInsBefore = signIns;
    raise(ET::APPLICATION_ACTIONS_EVENT, {{"type", "show"}});
    EXPECT_EQ(controller().queryDeskNum, 0);
    ASSERT_TRUE(game.hasView());
    EXPECT_NE(game.view(), before);
    const auto label =
        std::dynamic_pointer_cast<eng::Label>(view()->getChildByTag(GlobalView::TAG_FULL_WAIT_TXT));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), GameTxt::text("login007"));
    EXPECT_EQ(signIns, signInsBefore + 1);
}

TEST_F(OverlayTest, AppWidePushesAndNotices) {
    auto rsp = [&](const std::string& message, const nlohmann::json& fields) {
        NetResponse r;
        r.model = support::message(*schema, "texas.net.proto." + message, fields);
        return r;
    };
    // Gold: the account store follows the push, or the payload's own gold; one refresh each.
    raise(ET::NET_UPDATA_GOLD_EVT, nlohmann::json::object());
    ko::event().dispatchEvent(ET::NET_UPDATA_GOLD_EVT, rsp("EvtUpdataGold", {{"gold", 1234}}));
    EXPECT_EQ(Cache::instance().user->data["gold"], 1234);
    raise(ET::NET_UPDATA_GOLD_EVT, {{"gold", 99}});
    EXPECT_EQ(Cache::instance().user->data["gold"], 99);
    EXPECT_EQ(goldRefreshes, 3);

    // General notices: the recharge closes the web view; a named event is raised; a request event
    // and an unknown name are not.
    int entryRequests = 0, mainClicks = 0;
    ko::event().addEvent(ET::NET_INPUT_REQ, [&] { ++entryRequests; });
    ko::event().addEvent(ET::MAIN_BUTTON_CLICK, [&] { ++mainClicks; });
    const auto notice = [&](const std::string& command) {
        ko::event().dispatchEvent(ET::GAME_GENERAL_NOTICE, rsp("NtfClientCommand", {{"command", command}}));
    };
    notice("GAME_WANT_RECHARGE");
    EXPECT_TRUE(platform->called("removeWebView"));
    notice("REFRESH_USER_GOLD");
    EXPECT_EQ(goldRefreshes, 4);
    notice("NET_INPUT_REQ");
    EXPECT_EQ(entryRequests, 0) << "a server notice never sends a request of the client";
    notice("NO_SUCH_EVENT");
    notice("GAME_ENTER_GAME");
    EXPECT_EQ(mainClicks, 1);

    // The full-screen wait takes only "show" and "hide".
    raise(ET::GLOBAL_WAIT_EVENT, {{"method", "show"}, {"txt", "loading"}});
    raise(ET::GLOBAL_WAIT_EVENT, {{"method", "remove"}});
    EXPECT_NE(view()->getChildByTag(GlobalView::TAG_FULL_WAIT), nullptr);
    raise(ET::GLOBAL_WAIT_EVENT, {{"method", "hide"}});
    EXPECT_EQ(view()->getChildByTag(GlobalView::TAG_FULL_WAIT), nullptr);

    // Signed in elsewhere: the table goes, the toast shows, the host hears type 1.
    auto& game = *ModuleManager::get().game;
    game.show();
    ASSERT_TRUE(ModuleManager::get().judegeIsIngame());
    raise(ET::EVENT_USER_LOGIN_ELSEWHERE, nlohmann::json::object());
    EXPECT_FALSE(game.hasView());
    EXPECT_TRUE(view()->getParent()) << "the overlay stays";
    EXPECT_EQ(view()->queuedToasts().front(), GameTxt::text("tip_error_desc_1"));
    ASSERT_EQ(platform->errors.size(), 1u);
    EXPECT_EQ(platform->errorType(0), 1);
}

TEST_F(OverlayTest, RequestsBeforeOrAfterTheOverlayAreDropped) {
    ModuleManager::get().global->remove();
    ASSERT_EQ(view(), nullptr);
    raise(ET::GLOBAL_TOAST, {{"txt", "nobody sees this"}});
    raise(ET::GLOBAL_LEFTCARD_TOAST, {{"txt", "Lucy"}});
    raise(ET::GLOBAL_WAIT_NETREQ, {{"method", "add"}});
    raise(ET::GLOBAL_WAIT_NETREQ, {{"method", "add"}, {"reConnect", 1}});
    raise(ET::GLOBAL_WAIT_EVENT, {{"method", "show"}});
    raise(ET::GLOBAL_REMOVE_TOAST, nlohmann::json::object());
    raise(ET::EVT_NEW_PLAYER_GUIDE, nlohmann::json::object());
    raise(ET::GLOBAL_COIN_ANIMATION_SHOW, {{"count", 3}});
    EXPECT_FALSE(controller().loginWaitting) << "no overlay was shown";
    ModuleManager::get().global->show();
    raise(ET::GLOBAL_WAIT_NETREQ, {{"method", "add"}, {"reConnect", 1}});
    EXPECT_NE(view()->getChildByTag(GlobalView::TAG_RECONNECT), nullptr) << "once there, it shows";
    scene.reset();
    eng::Director::getInstance()->reset(); // the scene and the overlay with it are gone
    raise(ET::GLOBAL_TOAST, {{"txt", "after"}});
    raise(ET::GLOBAL_WAIT_EVENT, {{"method", "show"}});
    raise(ET::GLOBAL_WAIT_NETREQ, {{"method", "remove"}, {"reConnect", 1}});
    EXPECT_FALSE(controller().loginWaitting);
}
