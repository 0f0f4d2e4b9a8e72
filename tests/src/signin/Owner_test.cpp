// The room owner's controls of the whole client against texas-server on 127.0.0.1: the client's
// account owns the startup desk (--owner), a second account sits with it on the wire. The owner
// pauses during a hand (both hear immediate_effect 0, then 1 when the hand ends) and resumes (the
// restart, then the next hand); new settings reach both with their toasts at the owner, the server's
// price taken from the gold and the clock longer; the guest's four requests are refused; disbanding
// is refused while the guest sits, and once he stood up both leave with the disband reason.
#include "ClientRun.h"
#include "Protocol.h"
#include "WireClient.h"
#include "support/ServerProcess.h"

#include "cache/Cache.h"
#include "cache/Desk.h"
#include "core/ET.h"
#include "core/LayerManager.h"
#include "engine/core/Director.h"
#include "engine/ui/Button.h"
#include "framework/Ko.h"
#include "modules/ModuleManager.h"
#include "modules/dialog/DialogNames.h"
#include "modules/game/GameController.h"
#include "modules/game/GameView.h"
#include "modules/householder/HouseHolderController.h"
#include "modules/householder/HouseHolderMain.h"
#include "modules/householder/HouseHolderSet.h"
#include "net/Net.h"
#include "res/GameTxt.h"
#include "res/config/GameStatus.h"
#include "support/GameViewProbe.h"

#include <gtest/gtest.h>

using nlohmann::json;

namespace {

// The ret the test expects for each of the guest's four owner-only requests: pause, restart,
// disband and settings.
constexpr int kNotOwner = 1201;
// The ret for the real owner's disband request while another player still has a seat.
constexpr int kOthersSeated = 1203;

std::shared_ptr<GameView> tableView() {
    const auto& game = ModuleManager::get().game;
    return game ? game->gameView() : nullptr;
}

// Polled by pumpUntil from the start of the run, when the game, its view or the desk may not exist
// yet, so each is checked before it is used. A deskid of 0 or none does not count as being at a
// desk.
bool atTheDesk() {
    const auto& game = ModuleManager::get().game;
    return game && game->desk_init_success && game->hasView() && Cache::instance().desk &&
           Cache::instance().desk->deskid;
}

// Despite its name it is used as a lookup: the test shows a panel with SHOW_HOUSEHOLDER_LAYER or a
// button and fetches it here, and a null result means that the panel is closed. It is null too
// when there is no table view or no owner control.
std::shared_ptr<HouseHolderView> openLayer(const char* name) {
    const auto v = tableView();
    const auto owner = v ? GameViewProbe{*v}._HouseHolderControl() : nullptr;
    return owner ? owner->openLayer(name) : nullptr;
}

// Taps the middle of the node in world coordinates through the director, so an overlay that takes
// touches can catch it. The node must not be null, since it is read without a check.
bool tapOn(const std::shared_ptr<eng::Node>& n) {
    const auto s = n->getContentSize();
    return eng::Director::getInstance()->injectTap(n->convertToWorldSpace({s.width / 2, s.height / 2}));
}

// The guest on the wire: every push it received, in order.
struct Guest {
    // Signs in only after a successful connect, and ok holds only if both worked. The guest is not
    // at the desk yet: the test enters it and takes a seat with separate calls.
    explicit Guest(int port) : wire(schema()) {
        ok = wire.connect(port);
        const Reply login = ok ? signIn(wire, "", "", "1002") : Reply{};
        uin = login.model.getInt("uin").value_or(0);
        ok = ok && login.ret == 0;
    }
    // Moves what the wire has queued to the end of pushes, keeping the order of arrival. of()
    // reads only pushes, so take() has to run first for new messages to be seen.
    void take() {
        wire.waitPush(2);
        while (!wire.pushes().empty()) {
            pushes.push_back(std::move(wire.pushes().front()));
            wire.pushes().pop_front();
        }
    }
    // Copies the bodies of the pushes with this command, oldest first, so index 0 is the first one
    // since sign-in and the result stays valid when take() adds more.
    std::vector<native::pb::MessageReader> of(int cmd) const {
        std::vector<native::pb::MessageReader> out;
        for (const auto& p : pushes) {
            if (p.cmd == cmd) {
                out.push_back(p.model);
            }
        }
        return out;
    }
    WireClient wire;
    bool ok = false;
    std::int64_t uin = 0;
    // Never emptied, so counts taken through of() cover the whole test. A wait for something new
    // compares with an earlier count or expects a running total.
    std::vector<Push> pushes;
};

} // namespace

TEST(OwnerControls, PauseSettingsRefusalsAndDisbandWithASecondAccount) {
    // With no bots the two accounts are the only players, so a hand needs both of them seated, and
    // one fold ends it.
    ServerProcess server({"--bots", "0", "--owner", devSettings()["account_id"].get<std::string>(), "--think",
                          "0.2", "--street-pause", "0", "--hand-pause", "1", "--turn-time", "2",
                          "--ready-limit", "1"});
    ASSERT_TRUE(server.ok());
    ClientRun run({server.port()});
    ASSERT_TRUE(run.start());
    ASSERT_TRUE(run.pumpUntil(atTheDesk, 30));
    // Kept as a reference and read in waits down to the disband, so it relies on the cache holding
    // the same Desk object all that time.
    Desk& desk = *Cache::instance().desk;
    const auto me = Desk::myUin();
    ASSERT_TRUE(desk.getIsMasterByUin(me)) << "--owner made the desktop account the owner";
    const int64_t lastTime = desk.getCustomizeInfo().last_time.value_or(0);
    // A new player first taps through the guide, which takes every touch while it shows.
    ASSERT_TRUE(run.passGuide());

    // The guest enters and sits; the owner buys in and sits too.
    Guest guest(server.port());
    ASSERT_TRUE(guest.ok);
    ASSERT_EQ(
        guest.wire.call(CMD::INPUT, {{"new_desk", 0}, {"invite_code", devSettings()["invite_code"]}}).ret, 0);
    ASSERT_EQ(guest.wire.call(CMD::EXCAHNGE_CHIPS, {{"exchange_chips", 20000}, {"seat_id", 4}}).ret, 0);
    // carry_min and small_blind are dereferenced in the checks of the new settings and the price,
    // so both must be present here.
    const RoomInfo* room = Cache::instance().Config->getRoom(desk.roomid.value_or(0));
    ASSERT_TRUE(room && room->carry_min && room->small_blind);
    // Counted before the request, so that the wait below ends on a toast that came after it and
    // not on an older one.
    const size_t bought = run.toasts.size();
    ko::event().dispatchEvent(ET::NET_EXCAHNGE_CHIPS_REQ,
                              json{{"immediately", 1}, {"exchange_chips", *room->carry_min}, {"action", 1}});
    ASSERT_TRUE(run.pumpUntil([&] { return run.toasts.size() > bought; }, 10));
    // Sent only after the buy-in has been answered with a toast, because taking the seat depends
    // on the chips.
    ko::event().dispatchEvent(ET::CHECK_CHIP_TO_SET_DOWN, json::object());
    ASSERT_TRUE(run.pumpUntil([&] { return desk.getSitDownByUin(me); }, 20));
    ASSERT_TRUE(run.pumpUntil([&] { return desk.getIsGaming(); }, 30)) << "a hand of the two";

    // The guest's four requests are refused and change nothing.
    for (const int cmd : {CMD::CMD_PAUSE_DESK_REQ, CMD::CMD_RESTART_DESK_REQ, CMD::CMD_DISBAND_OXA_DESK}) {
        EXPECT_EQ(guest.wire.call(cmd).ret, kNotOwner) << cmd;
    }
    EXPECT_EQ(guest.wire
                  .call(CMD::CMD_SETTING_DESK_REQ,
                        {{"carry_min_multi", 1}, {"carry_max_multi", 2}, {"buy_type", 4}})
                  .ret,
              kNotOwner);

    // Paused during the hand: 0 for both, the button turns to resume and waits.
    ko::event().dispatchEvent(ET::SHOW_HOUSEHOLDER_LAYER, json{{"name", HouseHolderLayer::houseHolderMain}});
    auto main = std::dynamic_pointer_cast<HouseHolderMain>(openLayer(HouseHolderLayer::houseHolderMain));
    ASSERT_TRUE(main && main->isMaster());
    EXPECT_FALSE(main->widget<eng::ui::Button>("btn_end")->isEnabled()) << "the guest sits";
    ASSERT_TRUE(tapOn(main->widget<eng::ui::Button>("btn_pause")));
    // The tap only sends the request. The button's type changes once the client has been pumped
    // far enough to handle the outcome, hence the wait.
    ASSERT_TRUE(run.pumpUntil([&] { return main->btnType() == HouseHolderMain::RESUME; }, 10));
    EXPECT_EQ(desk.immediate_effect, 0);
    EXPECT_FALSE(main->widget<eng::ui::Button>("btn_pause")->isEnabled());
    // Each round of the wait runs the client and also drains the guest's wire, so both sides
    // advance in one loop.
    ASSERT_TRUE(run.pumpUntil(
        [&] {
            guest.take();
            return !guest.of(CMD::CMD_PAUSE_DESK_NOTIFY).empty();
        },
        10));
    EXPECT_EQ(guest.of(CMD::CMD_PAUSE_DESK_NOTIFY)[0].getInt("immediate_effect"), 0);
    EXPECT_EQ(guest.of(CMD::CMD_PAUSE_DESK_NOTIFY)[0].getMessage("cm_data").getInt("is_paused"), 1);
    EXPECT_EQ(guest.of(CMD::CMD_PAUSE_DESK_NOTIFY).size(), 1u) << "the guest's refused pause changed nothing";
    // The guest folds; the hand ends and the pause takes effect.
    ASSERT_TRUE(
        run.pumpUntil([&] { return guest.wire.call(CMD::GIVEUP).ret == 0 || !desk.getIsGaming(); }, 30));
    ASSERT_TRUE(run.pumpUntil(
        [&] {
            guest.take();
            // Two in total: the push with immediate_effect 0 from the tap, still in the list, and
            // the one sent when the hand ended.
            return guest.of(CMD::CMD_PAUSE_DESK_NOTIFY).size() == 2;
        },
        60));
    EXPECT_EQ(guest.of(CMD::CMD_PAUSE_DESK_NOTIFY)[1].getInt("immediate_effect"), 1);
    ASSERT_TRUE(run.pumpUntil([&] { return desk.immediate_effect == 1; }, 10));
    EXPECT_TRUE(main->widget<eng::ui::Button>("btn_pause")->isEnabled());
    // The baseline for both directions: the count must stay the same while paused and must grow
    // after the resume.
    const size_t starts = guest.of(CMD::GAME_STAR_EVT).size();
    run.pump(10);
    guest.take();
    EXPECT_EQ(guest.of(CMD::GAME_STAR_EVT).size(), starts) << "paused: no next hand";

    // Resumed: the restart for both, then the next hand.
    ASSERT_TRUE(tapOn(main->widget<eng::ui::Button>("btn_pause")));
    ASSERT_TRUE(run.pumpUntil(
        [&] {
            guest.take();
            return !guest.of(CMD::CMD_RESTART_DESK_NOTIFY).empty();
        },
        10));
    ASSERT_TRUE(run.pumpUntil([&] { return main->btnType() == HouseHolderMain::PAUSE; }, 10));
    ASSERT_TRUE(run.pumpUntil(
        [&] {
            guest.take();
            return guest.of(CMD::GAME_STAR_EVT).size() > starts;
        },
        30));

    // New settings: the upper end one step up and the first hour bought.
    const int64_t goldBefore =
        guest.wire.call(CMD::USER_INFO, {{"other_uin", me.value_or(0)}}).model.getInt("gold").value_or(-1);
    ASSERT_TRUE(tapOn(main->widget<eng::ui::Button>("btn_set")));
    const auto set = std::dynamic_pointer_cast<HouseHolderSet>(openLayer(HouseHolderLayer::houseHolderSet));
    ASSERT_TRUE(set);
    ASSERT_EQ(set->state().offers().size(), 3u) << "the server's offers";
    const int upper = set->state().upper();
    // The slider takes a fraction, and upper/7 is expected to land one step above the present one.
    // With upper at 2, the fraction 2/7 gives step 3, and carry_max becomes 3 times carry_min.
    set->moveUpper(static_cast<double>(upper) / 7);
    set->chooseOffer(0.5);
    ASSERT_EQ(set->state().chosen().type, 3);
    const size_t toasts = run.toasts.size();
    const int64_t remainBefore = desk.getCustomizeInfo().remain_time.value_or(0);
    ASSERT_TRUE(tapOn(set->widget<eng::ui::Button>("btn_goumaibaoxian")));
    // Checked with no pump after the tap: confirming closes both panels at once, without waiting
    // for the server's answer.
    EXPECT_FALSE(openLayer(HouseHolderLayer::houseHolderSet));
    EXPECT_FALSE(openLayer(HouseHolderLayer::houseHolderMain));
    ASSERT_TRUE(run.pumpUntil(
        [&] {
            guest.take();
            return !guest.of(CMD::CMD_SETTING_DESK_NOTIFY).empty();
        },
        10));
    const auto pushed = guest.of(CMD::CMD_SETTING_DESK_NOTIFY)[0];
    EXPECT_EQ(pushed.getInt("buy_type"), 3);
    EXPECT_EQ(pushed.getInt("carry_max"), *room->carry_min * (upper + 1));
    ASSERT_TRUE(run.pumpUntil([&] { return run.toasts.size() >= toasts + 2; }, 10));
    // The order of the two toasts matters: the buy-in range comes first, then the added time.
    EXPECT_EQ(run.toasts[toasts],
              GameTxt::format("householder_changegbuyin",
                              {std::to_string(set->state().lower()), std::to_string(upper + 1)}));
    EXPECT_EQ(run.toasts[toasts + 1], formatText(GameTxt::text("householder_delayrules2"), {"1"}))
        << "one hour";
    EXPECT_EQ(desk.carry_max, *room->carry_min * (upper + 1));
    // The remaining time runs down during the test, so 100 of the 3600 seconds are left as slack:
    // from 7200 it must be above 10700. The total, last_time, does not run down and is compared
    // exactly.
    EXPECT_GT(desk.getCustomizeInfo().remain_time.value_or(0), remainBefore + 3500) << "an hour longer";
    EXPECT_EQ(desk.getCustomizeInfo().last_time, lastTime + 3600);
    // The price is ten small blinds: with a small blind of 50, the gold must be lower by exactly
    // 500.
    EXPECT_EQ(guest.wire.call(CMD::USER_INFO, {{"other_uin", me.value_or(0)}}).model.getInt("gold"),
              goldBefore - 10 * *room->small_blind)
        << "the server's price, whatever the client said";

    // Disband: refused while the guest sits, then both leave with the disband reason.
    int refused = -1;
    NetRequest disband;
    disband.cmd = CMD::CMD_DISBAND_OXA_DESK;
    disband.body = json::object();
    disband.callback = [&refused](const NetResponse& rsp) { refused = rsp.ret; };
    GameNetPtr()->send(std::move(disband));
    ASSERT_TRUE(run.pumpUntil([&] { return refused != -1; }, 10));
    EXPECT_EQ(refused, kOthersSeated);
    ASSERT_EQ(guest.wire.call(CMD::STAND_UP).ret, 0);
    // The guest's call returning is not enough: the owner's client must also have seen the seat
    // freed and the hand ended before its panel is opened again.
    ASSERT_TRUE(run.pumpUntil([&] { return !desk.getSitDownByUin(guest.uin) && !desk.getIsGaming(); }, 30));
    ko::event().dispatchEvent(ET::SHOW_HOUSEHOLDER_LAYER, json{{"name", HouseHolderLayer::houseHolderMain}});
    // The earlier panel closed when the settings were confirmed, so main has to be fetched anew.
    main = std::dynamic_pointer_cast<HouseHolderMain>(openLayer(HouseHolderLayer::houseHolderMain));
    ASSERT_TRUE(main);
    ASSERT_TRUE(main->widget<eng::ui::Button>("btn_end")->isEnabled());
    ASSERT_TRUE(tapOn(main->widget<eng::ui::Button>("btn_end")));
    // Filled by the wait itself: the predicate assigns the confirm button as soon as it appears in
    // the dialog layer, and the tap then uses it.
    std::shared_ptr<eng::Node> sure;
    ASSERT_TRUE(run.pumpUntil(
        [&] {
            return (sure = eng::ui::Widget::seekByName(LayerManager::get().DialogLayer, "btn_sure", false)) !=
                   nullptr;
        },
        5));
    run.pump(0.2);
    ASSERT_TRUE(tapOn(sure));
    ASSERT_TRUE(run.pumpUntil(
        [&] {
            guest.take();
            for (const auto& exit : guest.of(CMD::EXIT_RESPONSE_EVT)) {
                if (exit.getMessage("op_user").getInt("uin") == guest.uin &&
                    exit.getInt("reason") == EXIT_REASON::USER_EXIT_REASON_DISBAND) {
                    return true;
                }
            }
            return false;
        },
        10));
    // The wait above ends on the guest's own exit, and nothing more is taken from the wire here,
    // so the owner's exit must have arrived by then. The flag stays true once a match is found.
    bool ownerLeft = false;
    for (const auto& exit : guest.of(CMD::EXIT_RESPONSE_EVT)) {
        ownerLeft = ownerLeft || (exit.getMessage("op_user").getInt("uin") == me &&
                                  exit.getInt("reason") == EXIT_REASON::USER_EXIT_REASON_DISBAND);
    }
    EXPECT_TRUE(ownerLeft);
    ASSERT_TRUE(run.pumpUntil(
        [&] {
            return std::find(run.toasts.begin(), run.toasts.end(), "The room owner disbanded the desk") !=
                   run.toasts.end();
        },
        10))
        << "the owner's table told the reason";
}
