// The player card, thrown emoticons and invitations against texas-server, the client on the
// Android bridge over the fake host (which records what the host app is asked) and a second and
// third account on the wire. A seat tap shows Bot 1's card with the server's figures after three
// hands and its voice introduction, played from the web host; a throw from the client's card flies
// on the client's table, reaches the seated player on the wire and takes its price from the gold,
// while one the gold cannot pay is refused and takes nothing; the add-friend road asks the server
// for the openid and the host with the greeting; the invite panel invites the two online accounts.
#include "ClientRun.h"
#include "Protocol.h"
#include "WireClient.h"
#include "support/SceneQuery.h"
#include "support/ServerProcess.h"

#include "cache/Cache.h"
#include "cache/Desk.h"
#include "cache/User.h"
#include "core/ET.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "framework/Ko.h"
#include "modules/ModuleManager.h"
#include "modules/dialog/DialogController.h"
#include "modules/dialog/GamerInDesk.h"
#include "modules/game/GameView.h"
#include "modules/game/components/user/User.h"
#include "modules/game/oxacomponents/InteractPhizManager.h"
#include "modules/game/oxacomponents/InviteInDesk.h"
#include "modules/game/oxacomponents/VoiceManager.h"
#include "res/GameTxt.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

using nlohmann::json;
constexpr int64_t kBot1 = 900001;

std::shared_ptr<GamerInDesk> card() {
    const auto& dialog = ModuleManager::get().dialog;
    return dialog ? std::dynamic_pointer_cast<GamerInDesk>(dialog->openPopup("gamer")) : nullptr;
}

std::string text(const std::shared_ptr<GamerInDesk>& c, const char* name) {
    const auto t = c ? c->widget<eng::ui::Text>(name) : nullptr;
    return t ? t->getString() : std::string();
}

// A tap on the seat of `uin` as the player makes it.
bool tapSeat(int64_t uin) {
    const auto view = ClientRun::tableView();
    const auto seat = view ? view->getUserWidgetByUin(uin) : nullptr;
    return seat && support::tap(view->convertToWorldSpace(seat->getCenPos()));
}

std::shared_ptr<InviteInDesk> invitePanel() {
    const auto view = ClientRun::tableView();
    if (!view) {
        return nullptr;
    }
    const auto it = view->m_handlerInDesk.find("invite");
    return it == view->m_handlerInDesk.end() ? nullptr : std::dynamic_pointer_cast<InviteInDesk>(it->second);
}

int percentOf(const std::string& s) {
    return s.size() > 1 && s.back() == '%' ? std::stoi(s.substr(0, s.size() - 1)) : -1;
}

} // namespace

TEST(PlayerCard, ABotsCardWithItsFiguresAndVoice) {
    namespace fs = std::filesystem;
    const fs::path root = fs::path(testing::TempDir()) / ("texas_card_web_" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "voice");
    std::ofstream(root / "voice" / "bot_hello.amr", std::ios::binary) << "#!AMR\n"
                                                                      << std::string(200, '\x7c');
    ServerProcess server({"--bots", "3", "--web-root", root.string(), "--think", "0.005", "--hand-pause", "0",
                          "--street-pause", "0"});
    ASSERT_TRUE(server.ok());
    ClientRun run({server.port()}, true);
    ASSERT_TRUE(run.start());
    ASSERT_TRUE(run.pumpUntil(ClientRun::atTheDesk, 30));
    // A new player first taps through the guide, which takes every touch while it shows.
    ASSERT_TRUE(run.passGuide());

    WireClient probe(schema());
    ASSERT_TRUE(probe.connect(server.port()));
    ASSERT_EQ(signIn(probe, "", "", "1003").ret, 0);
    auto playTimes = [&] {
        return probe.call(CMD::USER_INFO, {{"other_uin", kBot1}}).model.getInt("play_times").value_or(0);
    };
    ASSERT_TRUE(run.pumpUntil([&] { return playTimes() >= 3; }, 120));

    ASSERT_TRUE(tapSeat(kBot1));
    ASSERT_TRUE(run.pumpUntil([&] { return card() != nullptr; }, 10));
    run.pump(0.2);
    const auto c = card();
    ASSERT_TRUE(c);
    EXPECT_EQ(c->uin(), kBot1);
    EXPECT_EQ(text(c, "lbl_nick"), "Bot 1");
    EXPECT_GE(std::stoi(text(c, "lbl_total_num")), 3);
    // Bots pay blinds in two hands of three at least: chips went in at least half the time.
    EXPECT_GE(percentOf(text(c, "lbl_in_num")), 50);
    EXPECT_GE(percentOf(text(c, "lbl_win_num")), 0);
    EXPECT_GE(percentOf(text(c, "lbl_max_win_num")), 0);
    const auto items = c->widget<eng::ui::ListView>("phiz_listview")->getItems();
    ASSERT_EQ(items.size(), 5u);
    EXPECT_FALSE(items[0]->isTouchEnabled()) << "the client watches";

    // The voice introduction: 4 s, the button reads 5; a tap plays it from the web host.
    const auto voice = c->widget<eng::ui::Button>("btn_voice");
    ASSERT_TRUE(voice && voice->isVisible());
    EXPECT_EQ(eng::ui::Widget::seekAs<eng::ui::Text>(voice, "label_time", false)->getString(), "5");
    EXPECT_TRUE(support::tap(voice));
    ASSERT_TRUE(run.pumpUntil([&] { return c->voiceBusy(); }, 10));
    EXPECT_TRUE(run.pumpUntil([] { return VoiceManager::get().isPlayingVoice; }, 2));
    EXPECT_FALSE(voice->isEnabled());
    run.pump(5.2);
    EXPECT_FALSE(c->voiceBusy());
    EXPECT_TRUE(voice->isEnabled());
    fs::remove_all(root);
}

TEST(PlayerCard, ThrowsFriendsAndInvitations) {
    ServerProcess server({"--bots", "0", "--hand-pause", "30", "--phiz-prices", "10,20,30,40,999999999999"});
    ASSERT_TRUE(server.ok());
    ClientRun run({server.port()}, true);
    ASSERT_TRUE(run.start());
    ASSERT_TRUE(run.pumpUntil(ClientRun::atTheDesk, 30));
    // A new player first taps through the guide, which takes every touch while it shows.
    ASSERT_TRUE(run.passGuide());
    run.host->answer(ClientRun::OXA, "inviteOxaFriend", {true, nullptr, {}});
    run.host->answer(ClientRun::OXA, "addOxaFriend", {true, nullptr, {{0, "", json{{"ret", 1}}.dump(), 0}}});
    ASSERT_EQ(run.sitDown(), 0);
    const int64_t me = *Desk::myUin();

    WireClient other(schema()), third(schema());
    ASSERT_TRUE(other.connect(server.port()));
    ASSERT_TRUE(third.connect(server.port()));
    const Reply signedIn = signIn(other, "", "", "1002");
    ASSERT_EQ(signedIn.ret, 0);
    ASSERT_EQ(signIn(third, "", "", "1003").ret, 0);
    const int64_t otherUin = signedIn.model.getInt("uin").value_or(0);
    ASSERT_EQ(
        other.call(CMD::INPUT, {{"new_desk", 0}, {"invite_code", ClientRun::devSettings()["invite_code"]}})
            .ret,
        0);
    // The invite panel lists the two online accounts (the second one watches); both are invited.
    ko::event().dispatchEvent(ET::OPEN_VIEW_INVITE_IN_DESK);
    std::shared_ptr<InviteInDesk> invite;
    ASSERT_TRUE(run.pumpUntil([&] { return (invite = invitePanel()) != nullptr; }, 10));
    run.pump(0.5);
    EXPECT_EQ(invite->rowOpenids(), (std::vector<std::string>{"1002", "1003"}));
    const auto layout = std::dynamic_pointer_cast<eng::ui::Widget>(invite->getChildren()[0]);
    for (const auto& row :
         eng::ui::Widget::seekAs<eng::ui::ListView>(layout, "listview", false)->getItems()) {
        EXPECT_TRUE(support::tap(row));
    }
    EXPECT_TRUE(support::tap(eng::ui::Widget::seekByName(layout, "btn_ok", false)));
    ASSERT_TRUE(run.pumpUntil([&] { return !run.host->callsOf("inviteOxaFriend").empty(); }, 5));
    const json sent = json::parse(run.host->callsOf("inviteOxaFriend")[0].args[0].get<std::string>());
    EXPECT_EQ(sent["data"], "1002,1003");
    EXPECT_EQ(sent["invite_code"], ClientRun::devSettings()["invite_code"]);
    EXPECT_EQ(sent["seatid"], Cache::instance().desk->getUserByUin(me)->seatid.value_or(-1));
    EXPECT_EQ(sent["previous_bet"], 0);
    run.pump(0.5);
    EXPECT_EQ(invitePanel(), nullptr);

    ASSERT_EQ(other.call(CMD::EXCAHNGE_CHIPS, {{"exchange_chips", 20000}, {"action", 1}, {"seat_id", 6}}).ret,
              0);
    ASSERT_TRUE(run.pumpUntil([&] { return Cache::instance().desk->getSitDownByUin(otherUin); }, 10));
    run.pump(1);
    auto goldOf = [&](int64_t uin) {
        return other.call(CMD::USER_INFO, {{"other_uin", uin}}).model.getInt("gold").value_or(-1);
    };
    const int64_t gold = goldOf(me);

    ASSERT_TRUE(tapSeat(otherUin));
    ASSERT_TRUE(run.pumpUntil([&] { return card() != nullptr; }, 10));
    run.pump(0.2);
    auto c = card();
    ASSERT_TRUE(c);
    const auto items = c->widget<eng::ui::ListView>("phiz_listview")->getItems();
    ASSERT_EQ(items.size(), 5u);
    ASSERT_TRUE(items[0]->isTouchEnabled()) << "both seated";
    // The fish costs more gold than the client holds: refused, toasted, nothing taken.
    run.toasts.clear();
    EXPECT_TRUE(support::tap(items[4]));
    ASSERT_TRUE(run.pumpUntil([&] { return !run.toasts.empty(); }, 10));
    EXPECT_EQ(run.toasts.back(), "Not enough gold");
    EXPECT_EQ(goldOf(me), gold);
    EXPECT_EQ(InteractPhizManager::get().inFlight(), 0);

    EXPECT_TRUE(support::tap(items[0]));
    ASSERT_TRUE(run.pumpUntil([] { return InteractPhizManager::get().inFlight() > 0; }, 10))
        << "the tomato flies on the client's table";
    std::optional<Push> thrown;
    for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
         !thrown && std::chrono::steady_clock::now() < end;) {
        other.waitPush(20);
        while (!other.pushes().empty()) {
            if (other.pushes().front().cmd == CMD::CMD_INTERACT_PHIZ_NTF) {
                thrown = std::move(other.pushes().front());
            }
            other.pushes().pop_front();
        }
    }
    ASSERT_TRUE(thrown) << "and on the other player's";
    EXPECT_EQ(thrown->model.getInt("from_uin"), me);
    EXPECT_EQ(thrown->model.getInt("to_uin"), otherUin);
    EXPECT_EQ(thrown->model.getInt("expression_id"), 1);
    EXPECT_EQ(goldOf(me), gold - 10);
    run.pump(3);
    EXPECT_EQ(InteractPhizManager::get().inFlight(), 0);

    // Add friend: the server's openid, the host asked with the greeting; its answer 1 closes the card.
    run.toasts.clear();
    EXPECT_TRUE(support::tap(c->widget<eng::ui::Button>("btn_add_friend")));
    ASSERT_TRUE(run.pumpUntil([&] { return !run.host->callsOf("addOxaFriend").empty(); }, 10));
    const auto asked = run.host->callsOf("addOxaFriend")[0].args;
    EXPECT_EQ(asked[0], "1002");
    EXPECT_EQ(asked[1], "Hi, 我是" + Cache::instance().user->getText("nick") + "!");
    ASSERT_TRUE(run.pumpUntil([&] { return card() == nullptr; }, 5));
    EXPECT_EQ(run.toasts, std::vector<std::string>{GameTxt::text("oxa_add_friend_desc_1")});

    EXPECT_TRUE(server.running());
}
