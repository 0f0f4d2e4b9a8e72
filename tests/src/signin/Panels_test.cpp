// The desk's side panels of the whole client against texas-server on 127.0.0.1, with a second
// account on the wire. Statistics and records: two bots play while the client and the second account
// watch; the statistics list both watchers, online, and the second one away once its connection is
// gone; the records page through the real hands with the page buttons and with the slider dragged by a
// finger. Seat keeping: the client sits with a bot, asks to keep its seat from the quick menu while
// in a hand (kept once the hand is over, seen by the watcher), then cancels it from the menu again.
#include "ClientRun.h"
#include "Protocol.h"
#include "WireClient.h"
#include "support/ServerProcess.h"

#include "cache/Cache.h"
#include "cache/Desk.h"
#include "cache/Profit.h"
#include "common/Util.h"
#include "core/ET.h"
#include "engine/core/Director.h"
#include "engine/render/Sprite.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "framework/Ko.h"
#include "modules/ModuleManager.h"
#include "modules/game/GameController.h"
#include "modules/game/GameView.h"
#include "modules/game/oxacomponents/ProfitInDesk.h"
#include "modules/game/oxacomponents/RecordInDesk.h"
#include "modules/game/oxacomponents/RightInDesk.h"
#include "res/GameRes.h"
#include "res/GameTxt.h"
#include "res/config/GameStatus.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>

namespace {

using nlohmann::json;
namespace P = InDeskPanelName;

template <class T> std::shared_ptr<T> panel(const char* name) {
    const auto view = ClientRun::tableView();
    if (!view) {
        return nullptr;
    }
    const auto it = view->m_handlerInDesk.find(name);
    return it == view->m_handlerInDesk.end() ? nullptr : std::dynamic_pointer_cast<T>(it->second);
}

std::string label(const std::shared_ptr<eng::Node>& root, const char* name) {
    const auto t = eng::ui::Widget::seekAs<eng::ui::Text>(root, name);
    return t ? t->getString() : "<none>";
}

eng::Vec2 centreOf(const std::shared_ptr<eng::Node>& n) {
    const auto s = n->getContentSize();
    return n->convertToWorldSpace({s.width / 2, s.height / 2});
}

bool tapOn(const std::shared_ptr<eng::Node>& n) {
    return n && eng::Director::getInstance()->injectTap(centreOf(n));
}

// The drawn rows of the records that still show a default head instead of the player's portrait.
int defaultHeads(const std::shared_ptr<RecordInDesk>& records) {
    const auto list = eng::ui::Widget::seekAs<eng::ui::ListView>(records, "listview");
    if (!list) {
        return -1;
    }
    int defaults = 0;
    for (const auto& item : list->getItems()) {
        if (!item->isVisible()) {
            continue;
        }
        const auto ring = eng::ui::Widget::seekByName(item, "img_head_bg", false);
        const auto head =
            ring ? std::dynamic_pointer_cast<eng::Sprite>(ring->getChildByTag(Util::HEAD_TAG)) : nullptr;
        const auto frame = head ? head->getSpriteFrame() : nullptr;
        const std::string shown = frame ? frame->name : std::string();
        if (shown.empty() || shown == GameRes::path("default_man_icon") ||
            shown == GameRes::path("default_girl_icon")) {
            ++defaults;
        }
    }
    return defaults;
}

int handsSeen() {
    const auto& game = ModuleManager::get().game;
    return game ? game->stats().hands : 0;
}

bool listed(const Profit::List& list, int64_t uin) {
    for (const auto& e : list) {
        if (e.value("uin", int64_t{0}) == uin) {
            return true;
        }
    }
    return false;
}

// The second account, on the wire: signed in and watching the startup desk.
struct Watcher {
    explicit Watcher(int port) : wire(schema()) {
        const Reply login = wire.connect(port) ? signIn(wire, "", "", "1002") : Reply{};
        uin = login.model.getInt("uin").value_or(0);
        ok =
            login.ret == 0 &&
            wire.call(CMD::INPUT, {{"new_desk", 0}, {"invite_code", ClientRun::devSettings()["invite_code"]}})
                    .ret == 0;
    }
    // The seat-keeping pushes it received so far: (op_uin, action, occupy_status).
    std::vector<std::tuple<int64_t, int64_t, int64_t>> occupyPushes() {
        wire.waitPush(20);
        while (!wire.pushes().empty()) {
            const Push p = std::move(wire.pushes().front());
            wire.pushes().pop_front();
            if (p.cmd == CMD::CMD_OCCUPY_SEAT_NOTIFY) {
                heard.emplace_back(p.model.getInt("op_uin").value_or(0),
                                   p.model.getInt("action").value_or(-1),
                                   p.model.getInt("occupy_status").value_or(-1));
            }
        }
        return heard;
    }
    WireClient wire;
    int64_t uin = 0;
    bool ok = false;
    std::vector<std::tuple<int64_t, int64_t, int64_t>> heard;
};

// The server with these flags, the client at its desk past the guide, the second account watching.
class DeskPanels : public ::testing::Test {
protected:
    void enter(std::vector<std::string> serverFlags) {
        server = std::make_unique<ServerProcess>(std::move(serverFlags));
        ASSERT_TRUE(server->ok());
        run = std::make_unique<ClientRun>(std::vector<int>{server->port()});
        ASSERT_TRUE(run->start());
        ASSERT_TRUE(run->pumpUntil(ClientRun::atTheDesk, 30));
        ASSERT_TRUE(run->passGuide());
        me = *Desk::myUin();
        other = std::make_unique<Watcher>(server->port());
        ASSERT_TRUE(other->ok);
    }
    static Desk& desk() { return *Cache::instance().desk; }

    std::unique_ptr<ServerProcess> server;
    std::unique_ptr<ClientRun> run;
    std::unique_ptr<Watcher> other;
    int64_t me = 0;
};

} // namespace

TEST_F(DeskPanels, StatisticsWithWatchersAndRecordsPagedThroughRealHands) {
    ASSERT_NO_FATAL_FAILURE(
        enter({"--bots", "2", "--think", "0.1", "--street-pause", "0", "--hand-pause", "0.2"}));

    // The statistics: both watchers online, the bots present.
    ko::event().dispatchEvent(ET::OPEN_VIEW_PROFIT_IN_DESK, json::object());
    const auto& profit = *Cache::instance().profit;
    ASSERT_TRUE(run->pumpUntil(
        [&] { return panel<ProfitInDesk>(P::profit) && listed(profit.getOnlineViewList(), other->uin); },
        10));
    EXPECT_TRUE(listed(profit.getOnlineViewList(), me));
    EXPECT_EQ(profit.getNowList().size(), 2u) << "the two bots";
    EXPECT_EQ(panel<ProfitInDesk>(P::profit)->watcherHeads(), 2);
    run->pump(0.5); // at rest: a panel sliding in is not closed
    const auto firstVersion = profit.getUUID();

    // The second account goes: a fresh request finds the desk changed, without it.
    other->wire.disconnect();
    ko::event().dispatchEvent(ET::REMOVE_VIEW_PROFIT_IN_DESK);
    ASSERT_TRUE(run->pumpUntil([] { return !panel<ProfitInDesk>(P::profit); }, 5));
    ko::event().dispatchEvent(ET::OPEN_VIEW_PROFIT_IN_DESK, json::object());
    ASSERT_TRUE(run->pumpUntil([&] { return !listed(profit.getViewList(), other->uin); }, 10));
    EXPECT_NE(profit.getUUID(), firstVersion);
    EXPECT_TRUE(listed(profit.getOnlineViewList(), me));
    run->pump(0.5);
    ko::event().dispatchEvent(ET::REMOVE_VIEW_PROFIT_IN_DESK);
    ASSERT_TRUE(run->pumpUntil([] { return !panel<ProfitInDesk>(P::profit); }, 5));

    // Three hands of the bots, then the records: the latest hand first.
    ASSERT_TRUE(run->pumpForReal([] { return handsSeen() >= 3; }, std::chrono::seconds(60)));
    ko::event().dispatchEvent(ET::OPEN_VIEW_RECORD_IN_DESK, json::object());
    ASSERT_TRUE(run->pumpUntil([] { return panel<RecordInDesk>(P::record) != nullptr; }, 10));
    const auto records = panel<RecordInDesk>(P::record);
    run->pump(0.5);
    const int total = records->pager().total();
    ASSERT_GE(total, 3);
    EXPECT_EQ(label(records, "lbl_page"), std::to_string(total) + "/" + std::to_string(total));
    EXPECT_EQ(records->rowsDrawn(), 2) << "the two bots' rows";
    EXPECT_EQ(defaultHeads(records), 0) << "the bots' portraits from the web host";
    ASSERT_TRUE(desk().recordRoundID);
    EXPECT_EQ(static_cast<int>(desk().recordRoundID->size()), total);

    // The previous page button, as a finger presses it: the hand before, drawn.
    ASSERT_TRUE(tapOn(eng::ui::Widget::seekByName(records, "btn_record2")));
    const std::string previous = std::to_string(total - 1) + "/" + std::to_string(total);
    ASSERT_TRUE(run->pumpUntil([&] { return records->pager().shown() == total - 1; }, 10));
    EXPECT_EQ(label(records, "lbl_page"), previous);
    EXPECT_EQ(desk().recordChipSelected, total - 1);
    EXPECT_EQ(records->rowsDrawn(), 2);
    // An earlier hand's rows show the same portraits: the default heads stand only until the cached
    // files land, on the next frames.
    EXPECT_TRUE(run->pumpUntil([&] { return defaultHeads(records) == 0; }, 1)) << defaultHeads(records);

    // The slider's knob, as a finger drags it: held still at the start of its track for longer than
    // 0.3 s, the first hand is fetched and drawn under the finger; dragged back to the end and let go,
    // the latest.
    const auto knob = eng::ui::Widget::seekByName(records, "btn_slider");
    const auto start = eng::ui::Widget::seekByName(records, "point_slider_start");
    const auto end = eng::ui::Widget::seekByName(records, "point_slider_end");
    ASSERT_TRUE(knob && start && end);
    const auto world = [](const std::shared_ptr<eng::Node>& n) {
        return n->getParent()->convertToWorldSpace(n->getPosition());
    };
    const eng::Vec2 from = centreOf(knob);
    const float startX = world(start).x, endX = world(end).x;
    auto* director = eng::Director::getInstance();
    float fingerX = from.x;
    const auto dragTo = [&](float x) {
        const float x0 = fingerX;
        for (int k = 1; k <= 4; ++k) {
            fingerX = x0 + (x - x0) * k / 4;
            director->injectTouchMoved({fingerX, from.y});
            run->pump(0.05);
        }
    };
    ASSERT_TRUE(director->injectTouchBegan(from));
    dragTo(startX - 20);
    EXPECT_EQ(label(records, "lbl_page"), "1/" + std::to_string(total)) << "the label follows the knob";
    EXPECT_EQ(records->pager().shown(), total - 1) << "nothing fetched while it moves";
    ASSERT_TRUE(run->pumpUntil([&] { return records->pager().shown() == 1; }, 5)) << "fetched at rest";
    EXPECT_EQ(desk().recordChipSelected, 1);
    EXPECT_EQ(records->rowsDrawn(), 2);
    EXPECT_TRUE(run->pumpUntil([&] { return defaultHeads(records) == 0; }, 1))
        << "the first hand's portraits";
    dragTo(endX + 20);
    director->injectTouchEnded({endX + 20, from.y});
    ASSERT_TRUE(run->pumpUntil([&] { return records->pager().shown() == total; }, 10))
        << "fetched at release";
    EXPECT_EQ(label(records, "lbl_page"), std::to_string(total) + "/" + std::to_string(total));
    EXPECT_EQ(desk().recordChipSelected, total);
}

TEST_F(DeskPanels, SeatKeepingFromTheQuickMenuSeenByTheWatcher) {
    ASSERT_NO_FATAL_FAILURE(enter({"--bots", "1", "--think", "0.2", "--street-pause", "0", "--hand-pause",
                                   "1", "--turn-time", "3", "--missed-turns", "0"}));
    ASSERT_EQ(run->sitDown(), 0);
    const auto own = [&] { return desk().getUserWithUinInAll(me); };
    // In a hand with the bot.
    ASSERT_TRUE(run->pumpUntil(
        [&] { return desk().round_id && own() && own()->status == UserStatus::USER_STATE_INGAME; }, 30));

    const auto openMenu = [&] {
        ko::event().dispatchEvent(ET::OPEN_VIEW_RIGHT_IN_DESK, json{{"animation", true}});
        return run->pumpUntil([] { return panel<RightInDesk>(P::right) != nullptr; }, 5) &&
               (run->pump(0.5), true);
    };
    ASSERT_TRUE(openMenu());
    EXPECT_EQ(panel<RightInDesk>(P::right)->occupy().action, 1);
    ASSERT_TRUE(panel<RightInDesk>(P::right)->occupy().enabled);
    const size_t toasts = run->toasts.size();
    ASSERT_TRUE(tapOn(eng::ui::Widget::seekByName(panel<RightInDesk>(P::right), "btn_occupy")));
    // Asked for during the hand: kept once it is over.
    ASSERT_TRUE(run->pumpUntil([&] { return run->toasts.size() > toasts; }, 10));
    EXPECT_EQ(run->toasts.back(), GameTxt::text("occupy_seat_fail_tip"));
    EXPECT_EQ(own()->occupy_status, OCCUPY_STATUS::OCCUPY_APPLYING);
    EXPECT_TRUE(run->pumpUntil([] { return !panel<RightInDesk>(P::right); }, 2)) << "the menu closed";
    // The own player folds at his turn, as his table's button would, so that the hand ends at once.
    // Left alone, his turns end by his table's countdown on the stepped clock or by the server's on
    // the real one, whichever is first: on a loaded machine the server's, each a turn let run out,
    // and three of those in a row would stand him up (--missed-turns 0 keeps him seated).
    std::optional<int64_t> foldedIn;
    ASSERT_TRUE(run->pumpForReal(
        [&] {
            if (own() && own()->occupy_status == OCCUPY_STATUS::OCCUPY_ING) {
                return true;
            }
            if (desk().next_uin == me && foldedIn != desk().round_id) {
                foldedIn = desk().round_id;
                ko::event().dispatchEvent(ET::NET_GIVEUP_REQ, json::object());
            }
            return false;
        },
        std::chrono::seconds(40)))
        << "kept once the hand is over";
    EXPECT_EQ(own()->status, UserStatus::USER_STATE_OCCUPY_LEAVE);
    std::vector<std::tuple<int64_t, int64_t, int64_t>> heard;
    for (int i = 0; i < 100 && heard.empty(); ++i) {
        heard = other->occupyPushes();
    }
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.back(), std::make_tuple(me, int64_t{1}, int64_t{OCCUPY_STATUS::OCCUPY_ING}));

    // The menu now offers the cancel; it releases the seat, and the watcher sees that too.
    ASSERT_TRUE(openMenu());
    EXPECT_EQ(panel<RightInDesk>(P::right)->occupy().action, 0);
    EXPECT_TRUE(panel<RightInDesk>(P::right)->occupy().cancelImage);
    const size_t toastsBefore = run->toasts.size();
    ASSERT_TRUE(tapOn(eng::ui::Widget::seekByName(panel<RightInDesk>(P::right), "btn_occupy")));
    ASSERT_TRUE(run->pumpUntil([&] { return run->toasts.size() > toastsBefore; }, 10));
    EXPECT_EQ(run->toasts.back(), GameTxt::text("cancel_occupy_seat_suc_tip"));
    EXPECT_EQ(own()->occupy_status, OCCUPY_STATUS::OCCUPY_NOT);
    for (int i = 0; i < 100 && heard.size() < 2; ++i) {
        heard = other->occupyPushes();
    }
    ASSERT_GE(heard.size(), 2u);
    EXPECT_EQ(std::get<0>(heard.back()), me);
    EXPECT_EQ(std::get<1>(heard.back()), 0);
}
