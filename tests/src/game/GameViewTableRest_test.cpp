// The table view's markers, claim payouts, boards run several times and seat keeping on the real
// table (TableViewFixture): pushes go through the table controller, the clock is stepped by hand, and
// the boards run two and three times are compared with golden pictures of the community cards.
#include "TableViewFixture.h"
#include "support/GameViewProbe.h"

#include "engine/render/LayerColor.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/ui/Button.h"
#include "modules/game/components/Card.h"
#include "modules/game/components/DeskCards.h"
#include "modules/game/components/button/CallTime.h"
#include "modules/game/components/chip/Chip.h"
#include "modules/game/components/user/MySelfUser.h"
#include "modules/game/components/user/User.h"
#include "res/GameTxt.h"
#include "res/config/CMD.h"

#include <set>

using nlohmann::json;
using tablefixture::kMe;

namespace {

// Checks what the table view does over time with what the server pushes: where markers, cards and
// buttons stand, when payouts and notices appear, and which records change. A test first seats
// players with enter or handWithFlop, then sends pushes, and moves the clock with step, so delays
// can be checked to within a step or so. multiRunResult builds the settlement of a hand dealt on
// several boards, and runBoards must follow it to play those boards to the end. Results are read
// from the view, the desk's records and the lists of notices, dialogs and toasts.
std::string shownName(const eng::Sprite& sprite) {
    const auto frame = sprite.getSpriteFrame();
    // A sprite that has no frame gives an empty name instead of a null access.
    return frame ? frame->name : std::string();
}

// Adds the hands and results the tests share, and collects the payloads of the notice layer in
// `notices`.
class GameViewTableRestTest : public TableViewFixture {
protected:
    void SetUp() override {
        TableViewFixture::SetUp();
        ko::event().addEvent(ET::SHOW_RISKCONTROLE_LAYER, [this](const std::any& p) {
            // An event whose payload is not json is left out, so notices.size() counts just the
            // notices that carry data.
            if (const auto* t = std::any_cast<json>(&p)) {
                notices.push_back(*t);
            }
        });
    }
    // The player and three bots in a running hand with the flop on the table.
    void handWithFlop(json extra = json::object()) {
        json e = {{"status", 1}, {"next_uin", 2001}, {"total_chips", 1200}, {"share_cards", {4, 9, 14}}};
        // The keys of `extra` replace defaults of the same name and add the others: {\"next_uin\":
        // 2002} changes whose turn it is and keeps the flop.
        e.update(extra);
        enter(
            {user(kMe, 0, 1040, 0), user(2001, 1, 1040, 0), user(2002, 2, 1040, 0), user(2003, 3, 1050, 500)},
            e);
    }
    // The result of a hand run `boards.size()` times: board k deals its turn and river, and its winners
    // take its pot.
    void multiRunResult(const std::vector<std::vector<int>>& boards,
                        const std::vector<std::vector<int64_t>>& winners, const std::vector<int64_t>& pots) {
        // `winners` and `pots` need an entry for each board, and each board needs at least one
        // winner, because its pot is divided by their number.
        json shares = json::array(), wins = json::array(), result = json::array();
        for (std::size_t b = 0; b < boards.size(); ++b) {
            shares.push_back({{"share_card", boards[b]}});
            wins.push_back({{"winners", winners[b]}});
            json settle = json::array();
            for (int64_t w : winners[b]) {
                // Whole-number division drops the remainder: 1001 among three gives 333 each, 999
                // in all.
                settle.push_back({{"uin", w}, {"chips", pots[b] / static_cast<int64_t>(winners[b].size())}});
            }
            result.push_back({{"chips", pots[b]}, {"settle", settle}});
        }
        json users = json::array();
        for (const auto& u : {user(kMe, 0, 1040, 0), user(2001, 1, 1040, 0), user(2002, 2, 1040, 0),
                              user(2003, 3, 1050, 500)}) {
            // The elements of the braced list are const, so each user is copied before the boards
            // are added to it.
            json withBoards = u;
            withBoards["multi_cards"] = json::array();
            for (std::size_t b = 0; b < boards.size(); ++b) {
                // One entry per board keeps the length of multi_cards equal to the number of
                // boards dealt.
                withBoards["multi_cards"].push_back({{"max_cards_formation", 2}});
            }
            users.push_back(withBoards);
        }
        // The plain `winners` field holds the first board's winners alone; those of each board
        // travel in multi_winners, in the same order as multi_share_cards.
        push(ET::NET_RESULT_EVT, CMD::RESULT_EVT, "EvtGameOver",
             {{"roomid", 10009},
              {"deskid", 7},
              {"risk_type", 2},
              {"settle_status", 2},
              {"users", users},
              {"winners", winners.front()},
              {"result", result},
              {"multi_share_cards", shares},
              {"multi_winners", wins}});
    }
    // Steps until the last of n boards has turned its last card, then `after` seconds more.
    void runBoards(int n, double after) {
        // cur_batch_index_old reaching n is the sign that the last board is out. The cap of 2000
        // steps of 0.02, 40 s of table time, turns a sequence that stalls into a failed check
        // instead of an endless loop.
        for (int i = 0; i < 2000 && view()->cur_batch_index_old < n; ++i) {
            step(0.02, 0.02);
        }
        ASSERT_EQ(view()->cur_batch_index_old, n);
        step(after, 0.02);
    }
    // Only the community cards, on plain felt, for the golden picture.
    void showOnlyTheRow() {
        // Hides the view's other children for good, so a test calls this after its last check of
        // them.
        for (const auto& child : view()->getChildren()) {
            if (child != view()->_deskCards) {
                child->setVisible(false);
            }
        }
        // Created after the loop so that it is not hidden with the rest, and placed at z-order
        // -100 to lie behind the cards.
        auto felt = eng::LayerColor::create({22, 94, 58, 255}, win().width, win().height);
        view()->addChild(felt, -100);
        view()->setPosition(0, 0);
    }
    static eng::Size win() { return eng::Director::getInstance()->getWinSize(); }
    // The y of each card on the row, by value.
    std::map<int, float> rowYs() {
        // Keyed by the card's value, so a check can name the card it means. Two cards of equal
        // value would share one entry, which is why the boards in these tests use different
        // values.
        std::map<int, float> ys;
        for (const auto& [key, card] : view()->_deskCards->getCards()) {
            ys[card->value] = card->getPositionY();
        }
        return ys;
    }
    std::vector<json> notices;
};

} // namespace

TEST_F(GameViewTableRestTest, MarkersStandBesideTheSeatByItsSeatPoint) {
    enter({user(kMe, 0, 1020, 500), user(2001, 1, 1020, 500), user(2002, 4, 1020, 500),
           user(2003, 5, 1020, 500), user(2004, 8, 1020, 500)});
    // fx and fy are fractions of the seat widget's own size, counted from its position. For seat 0
    // the marker stands 1.3 widths across and 0.7 heights up.
    const auto v = view();
    const struct {
        int seatid;
        float fx, fy;
    } rows[] = {{0, 1.3f, 0.7f}, {1, 1.05f, 0.4f}, {4, -0.1f, 0.3f}, {5, 1.1f, 0.3f}, {8, -0.05f, 0.4f}};
    for (const auto& r : rows) {
        const auto at = v->getDOrSOrBWidgetPosBySeatId(r.seatid);
        ASSERT_TRUE(at) << r.seatid;
        const auto& seat = v->_rightUsers.at(at->index);
        // The returned index is the place in _rightUsers, not the seat number, and it must agree
        // with getUserIndex.
        EXPECT_EQ(at->index, v->getUserIndex(r.seatid));
        const auto& size = seat->getContentSize();
        EXPECT_FLOAT_EQ(at->pos.x, seat->getPositionX() + r.fx * size.width) << r.seatid;
        EXPECT_FLOAT_EQ(at->pos.y, seat->getPositionY() + r.fy * size.height) << r.seatid;
    }

    // The blind markers move but stay hidden on a desk without a straddle; a hide asks nothing more.
    desk().must_straddle = 0;
    desk().sb_seatid = 1;
    desk().bb_seatid = 4;
    // Both blinds are asked to show, but must_straddle at 0 keeps them hidden. Their positions
    // must be set all the same.
    v->updateAndVisibleSAndBWidget(true, true);
    std::vector<std::shared_ptr<eng::Node>> blinds;
    for (const auto& child : v->getChildren()) {
        const auto s = std::dynamic_pointer_cast<eng::Sprite>(child);
        // The two markers are picked out of the view's children by the image they show.
        if (s && (shownName(*s) == GameRes::path("game_small_blind_icon") ||
                  shownName(*s) == GameRes::path("game_big_blind_icon"))) {
            blinds.push_back(child);
        }
    }
    ASSERT_EQ(blinds.size(), 2u);
    for (const auto& b : blinds) {
        EXPECT_FALSE(b->isVisible());
    }
    // The children's order does not say which marker is the small blind, so the positions go into
    // a set and each seat's point is looked up there.
    std::set<std::pair<float, float>> at;
    for (const auto& b : blinds) {
        at.insert({b->getPositionX(), b->getPositionY()});
    }
    EXPECT_TRUE(
        at.count({v->getDOrSOrBWidgetPosBySeatId(1)->pos.x, v->getDOrSOrBWidgetPosBySeatId(1)->pos.y}));
    EXPECT_TRUE(
        at.count({v->getDOrSOrBWidgetPosBySeatId(4)->pos.x, v->getDOrSOrBWidgetPosBySeatId(4)->pos.y}));
    // The same request now shows both markers, which leaves the desk's straddle setting as the
    // thing that held them back.
    desk().must_straddle = 1;
    v->updateAndVisibleSAndBWidget(true);
    EXPECT_TRUE(blinds[0]->isVisible() && blinds[1]->isVisible());
    v->updateAndVisibleSAndBWidget(false);
    EXPECT_FALSE(blinds[0]->isVisible() || blinds[1]->isVisible());
    // Without a seat number there is no position, and the result is an empty optional.
    EXPECT_FALSE(v->getDOrSOrBWidgetPosBySeatId(std::nullopt));
}

TEST_F(GameViewTableRestTest, TheTimeBankRestartsTheCountdownsFromItsPush) {
    enter({user(kMe, 2, 1030, 5000), user(2001, 0, 1030, 5000)},
          {{"status", 1}, {"next_uin", kMe}, {"is_call_time", 1}});
    const auto v = view();
    // The 20 gives the countdown its seconds: after the 5 s stepped below, about 15 are left.
    v->updateMyTurnsButton(0, 5000, 0, desk().getUserByUin(kMe), {0, 20, 0, 0});
    ASSERT_TRUE(v->hand.isMyselfOperator && v->_CallTime);
    ASSERT_TRUE(v->_CallTime->isVisible()) << "seated, the desk has a time bank, the own turn";
    step(5, 0.05);
    const int before = v->getOperatorRemainTime();
    EXPECT_NEAR(before, 15, 1);

    const auto button = v->_CallTime->button();
    ASSERT_TRUE(button);
    // The injected tap needs a point in world coordinates, so the middle of the button is
    // converted from its own space.
    EXPECT_TRUE(eng::Director::getInstance()->injectTap(button->convertToWorldSpace(
        {button->getContentSize().width / 2, button->getContentSize().height / 2})));
    ASSERT_TRUE(waitRequests(CMD::CMD_USER_CALL_TIME, 1));
    // The request must carry the seconds left at the moment of the tap. The default -1 makes a
    // missing field fail the comparison.
    EXPECT_EQ(requests(CMD::CMD_USER_CALL_TIME)[0].value("remain_time", -1), before);
    // From the tap until the push the hand is marked and the button refuses touches, so one turn
    // cannot send a second request meanwhile.
    EXPECT_TRUE(v->hand.timeOrGiveUp);
    EXPECT_FALSE(v->_CallTime->canTouch()) << "until the push";

    push(ET::USER_USE_CALL_TIME_EVT, CMD::CMD_USER_USE_CALL_TIME_EVT, "EvtUserUseCallTime",
         {{"uin", kMe}, {"last_time", 35}, {"call_time_count", 1}});
    EXPECT_FALSE(v->hand.timeOrGiveUp);
    EXPECT_TRUE(v->_CallTime->canTouch());
    EXPECT_EQ(desk().play_info.call_time_count, 1);
    // last_time replaces what was left and is not added to it: 15 becomes 35, not 50.
    EXPECT_NEAR(v->getOperatorRemainTime(), 35, 1);
    step(10, 0.05);
    EXPECT_NEAR(v->getOperatorRemainTime(), 25, 1) << "the restarted countdown runs on the clock";

    // The third use hides the button; a negative time left restarts at 0.
    push(ET::USER_USE_CALL_TIME_EVT, CMD::CMD_USER_USE_CALL_TIME_EVT, "EvtUserUseCallTime",
         {{"uin", kMe}, {"last_time", -4}, {"call_time_count", 3}});
    EXPECT_FALSE(v->_CallTime->isVisible());
    // A last_time of -4 must not show as a negative countdown.
    EXPECT_EQ(v->getOperatorRemainTime(), 0);

    // Another player's use restarts the ring on his seat for the seconds he has left.
    const auto other = v->getUserWidgetByUin(2001);
    ASSERT_TRUE(other);
    push(ET::USER_USE_CALL_TIME_EVT, CMD::CMD_USER_USE_CALL_TIME_EVT, "EvtUserUseCallTime",
         {{"uin", 2001}, {"last_time", 3}, {"call_time_count", 1}});
    EXPECT_TRUE(other->existTimer());
    // The ring was given 3 s: it is still there after 2.5 s and gone after 3.5 s.
    step(2.5, 0.05);
    EXPECT_TRUE(other->existTimer());
    step(1, 0.05);
    EXPECT_FALSE(other->existTimer()) << "the ring ends when his seconds are gone";
    EXPECT_EQ(desk().play_info.call_time_count, 3) << "another's uses are not the own";
}

TEST_F(GameViewTableRestTest, TheOwnersApprovalButtonSlidesInOnceAndOutByTheCount) {
    enter(json::array({user(kMe, 0, 1020, 500)}));
    const auto btn = widget("btn_authority");
    ASSERT_TRUE(btn);
    // Turns coordinates of the 750 by 1334 design into window coordinates, so the expected places
    // hold for other window sizes too.
    const auto design = [](float x, float y) {
        return eng::Vec2{x * win().width / 750, y * win().height / 1334};
    };
    const eng::Vec2 shown = design(680, 190), hidden = design(830, 190);
    EXPECT_EQ(btn->getPosition(), hidden);

    push(ET::MASTER_AUTHORITY_NOTIFY, CMD::CMD_MASTER_AUTHORITY_NOTIFY, "EvtMasterAuthorityNotify",
         json::object());
    EXPECT_TRUE(btn->isVisible());
    // 0.2 s into a slide of 0.3 s, the button must be strictly between its two places.
    step(0.2, 0.02);
    const float midway = btn->getPositionX();
    EXPECT_LT(midway, hidden.x);
    EXPECT_GT(midway, shown.x);
    // A second request for approval while the button is in: it shows and does not slide again.
    push(ET::AUTHORITY_COUNT_NOTIFY, CMD::CMD_AUTHORITY_COUNT_NOTIFY, "EvtAuthorityCountNotify",
         {{"count", 2}});
    // 0.32 s have now passed since the first push. Had the second push started the slide again,
    // just 0.12 s of it would have run and the button would still be on its way.
    step(0.12, 0.02);
    EXPECT_EQ(btn->getPosition(), shown) << "the first slide ends at 0.3 s";

    push(ET::AUTHORITY_COUNT_NOTIFY, CMD::CMD_AUTHORITY_COUNT_NOTIFY, "EvtAuthorityCountNotify",
         {{"count", 0}});
    EXPECT_TRUE(btn->isVisible()) << "visible while it slides out";
    // The button is hidden at the end of the slide, not at its start, so both the place and the
    // visibility are checked after the full 0.3 s.
    step(0.32, 0.02);
    EXPECT_EQ(btn->getPosition(), hidden);
    EXPECT_FALSE(btn->isVisible());
}

TEST_F(GameViewTableRestTest, ClaimsArePaidOnceThoughTheClaimsPushAndTheSettlementBothShowThem) {
    handWithFlop();
    // The middle claim is 0 on purpose: it gets no chips but keeps its turn in the sequence, which
    // the expected times below depend on.
    const json claims = {{{"uin", 2001}, {"claim_gold", 300}, {"insurance_round", 3}},
                         {{"uin", 2002}, {"claim_gold", 0}, {"insurance_round", 3}},
                         {{"uin", 2003}, {"claim_gold", 200}, {"insurance_round", 4}}};
    push(ET::CLAIM_INSURANCE, CMD::CMD_CLAIM_INSURANCE, "EvtClaimInsurance", {{"claim_list", claims}});
    // Every payout stack seen on the view, by the moment it appeared.
    std::map<const eng::Node*, double> stacks;
    double t = 0;
    const auto watch = [&](double seconds) {
        // The small margin absorbs the rounding of adding 0.02 again and again, which could
        // otherwise cause one step too many: 1.5 s must be 75 steps.
        for (double s = 0; s < seconds - 1e-9; s += 0.02) {
            step(0.02, 0.02);
            t += 0.02;
            for (const auto& child : view()->getChildren()) {
                if (child->getLocalZOrder() == GameView::CLAIM_CHIPS_Z &&
                    std::dynamic_pointer_cast<table::Chip>(child) && !stacks.count(child.get())) {
                    stacks[child.get()] = t;
                }
            }
        }
    };
    // The notices as they open and close, with the moment: the last claim's stays up.
    std::vector<std::pair<std::string, double>> layers;
    // Turns a notice of type 3 into text such as \"claim 200\" and any other into \"other\". These
    // handlers refer to local variables of the test.
    ko::event().addEvent(ET::SHOW_RISKCONTROLE_LAYER, [&](const std::any& p) {
        const auto* n = std::any_cast<json>(&p);
        layers.emplace_back(
            n && n->value("type", 0) == 3 ? "claim " + std::to_string(n->value("gold", 0)) : "other", t);
    });
    ko::event().addEvent(ET::REMOVE_RISKCONTROLE_LAYER, [&] { layers.emplace_back("closed", t); });
    watch(1.5);
    ASSERT_FALSE(layers.empty());
    EXPECT_EQ(layers.back().first, "claim 200");
    // Emptied so that the checks further down see the notices of the settlement and not those of
    // the claims push.
    layers.clear();
    // The result settles the claims again (risk_type 3) while their payouts run.
    push(ET::NET_RESULT_EVT, CMD::RESULT_EVT, "EvtGameOver",
         {{"roomid", 10009},
          {"deskid", 7},
          {"risk_type", 3},
          {"users",
           {user(kMe, 0, 1040, 0), user(2001, 1, 1040, 900), user(2002, 2, 1040, 0),
            user(2003, 3, 1050, 700)}},
          {"winners", {2001}},
          {"result", {{{"chips", 1200}, {"settle", {{{"uin", 2001}, {"chips", 1200}}}}}}},
          {"claim_list", claims}});
    watch(8);
    // The settlement opens the notices again, and the last claim's stays up past the last payout.
    const auto last =
        std::find_if(layers.rbegin(), layers.rend(), [](const auto& l) { return l.first == "claim 200"; });
    ASSERT_NE(last, layers.rend()) << "the settlement opens the notices again";
    if (last != layers.rbegin()) {
        // In a reverse range, prev steps towards the end of the list, so this is the entry
        // recorded right after the notice opened.
        const auto& next = *std::prev(last);
        EXPECT_EQ(next.first, "closed");
        EXPECT_GT(next.second, 6.0) << "the last claim's notice stays up while the chips fly";
    }
    std::vector<double> times;
    for (const auto& [node, at] : stacks) {
        times.push_back(at);
    }
    // The map is ordered by address, not by time, so the moments have to be sorted before they are
    // compared.
    std::sort(times.begin(), times.end());
    ASSERT_EQ(times.size(), 2u) << "two claims above 0, each paid once";
    EXPECT_NEAR(times[0], 2.0, 0.05) << "1 s after the push, then the first claim's moment (1 s)";
    EXPECT_NEAR(times[1], 6.0, 0.05) << "the third claim's moment (5 s)";

    // The next hand's claims are its own, though they read the same as the last hand's.
    push(ET::NET_GAME_STAR_EVT, CMD::GAME_STAR_EVT, "EvtGameStart",
         {{"status", 1},
          {"dealer_seatid", 1},
          {"users",
           {user(kMe, 0, 1030, 500), user(2001, 1, 1030, 900), user(2002, 2, 1030, 500),
            user(2003, 3, 1030, 700)}}});
    stacks.clear();
    // The clock starts again with the new hand, and 7 s is long enough to see the last payout, due
    // at 6 s.
    t = 0;
    push(ET::CLAIM_INSURANCE, CMD::CMD_CLAIM_INSURANCE, "EvtClaimInsurance", {{"claim_list", claims}});
    watch(7);
    EXPECT_EQ(stacks.size(), 2u) << "the same claims in a later hand are paid again";
    // The handlers hold references to `layers` and `t`, which end with the test, so they are
    // removed before it returns.
    ko::event().removeEvent(ET::SHOW_RISKCONTROLE_LAYER);
    ko::event().removeEvent(ET::REMOVE_RISKCONTROLE_LAYER);
}

TEST_F(GameViewTableRestTest, ClaimsStepRunsAfterTheLastPayout) {
    handWithFlop();
    const json claims = {{{"uin", 2001}, {"claim_gold", 300}},
                         {{"uin", 2002}, {"claim_gold", 100}},
                         {{"uin", 2003}, {"claim_gold", 200}}};
    push(ET::CLAIM_INSURANCE, CMD::CMD_CLAIM_INSURANCE, "EvtClaimInsurance", {{"claim_list", claims}});
    // -1 means the step has not run yet, and it also ends the loop below as soon as a real time is
    // stored.
    double ranAt = -1, t = 0;
    ChainStep next;
    next.cb = [&] { ranAt = t; };
    next.time = 0.5;
    // The returned value is the moment of the last of the three payouts. The step's own 0.5 s is
    // added to it, giving the 5.5 expected below.
    EXPECT_EQ(view()->showCoinActions(next), 5);
    for (int i = 0; i < 400 && ranAt < 0; ++i) {
        step(0.02, 0.02);
        t += 0.02;
    }
    // The callback reads `t` before the current step is added to it, so the time may be one step
    // of 0.02 early; 0.03 allows for that.
    EXPECT_NEAR(ranAt, 5.5, 0.03);
}

TEST_F(GameViewTableRestTest, TwoRunsLeaveTheFirstBelowTheRowAndResumeTheSettlement) {
    handWithFlop();
    multiRunResult({{18, 22}, {27, 31}}, {{2001}, {2002}}, {600, 600});
    // 0.8 s is late enough for the cards to have settled and still before the notice, which comes
    // 1 s after the last card.
    runBoards(2, 0.8);
    const auto ys = rowYs();
    const float row = probe(view()).DESK_CARD_POSY();
    const float h = table::DeskCards::cardSize().height;
    EXPECT_FLOAT_EQ(ys.at(4), row) << "the flop stays";
    // The first board's turn and river move down by one card height and a gap of 10, leaving the
    // row free for the second board beside the flop.
    EXPECT_FLOAT_EQ(ys.at(18), row - h - 10);
    EXPECT_FLOAT_EQ(ys.at(22), row - h - 10);
    EXPECT_FLOAT_EQ(ys.at(27), row);
    EXPECT_FLOAT_EQ(ys.at(31), row);
    // Brings the time since the last card to 1.2 s, past the moment of the second notice.
    step(0.4, 0.02);
    ASSERT_EQ(notices.size(), 2u) << "one result notice per board, 1 s after its last card";
    EXPECT_EQ(notices[1]["givecard_count"], 2);
    EXPECT_EQ(notices[1]["gold"], 600);
    EXPECT_EQ(notices[1]["nick"], "u2002");
    EXPECT_TRUE(view()->hand.is_multi_card);
    // Comes last because it changes the view for the picture.
    showOnlyTheRow();
    expectGolden("boards_two_runs");
}

TEST_F(GameViewTableRestTest, ThreeRunsBelowAboveAndInTheRow) {
    handWithFlop();
    multiRunResult({{18, 22}, {27, 31}, {36, 40}}, {{2001}, {2002}, {kMe}}, {400, 400, 400});
    runBoards(3, 0.8);
    const auto ys = rowYs();
    const float row = probe(view()).DESK_CARD_POSY();
    const float h = table::DeskCards::cardSize().height;
    EXPECT_FLOAT_EQ(ys.at(18), row - h - 10);
    // With three boards the second one moves above the row by the same height and gap, so the
    // boards stand below, above and in the row in the order they were dealt.
    EXPECT_FLOAT_EQ(ys.at(27), row + h + 10);
    EXPECT_FLOAT_EQ(ys.at(36), row);
    showOnlyTheRow();
    expectGolden("boards_three_runs");
}

TEST_F(GameViewTableRestTest, ABoardWonByManySharesItsPotRoundedDown) {
    handWithFlop();
    multiRunResult({{18, 22}, {27, 31}}, {{2001, 2002, kMe}, {2001, 2002}}, {1001, 1001});
    // 1.2 s passes the second board's notice at 1 s, so both notices are there to compare.
    runBoards(2, 1.2);
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[0]["gold"], 333) << "1001 among three";
    EXPECT_EQ(notices[0]["winersnum"], 3);
    // `nick` joins the names in the order of the board's winners, while `onenick` holds a single
    // one of them.
    EXPECT_EQ(notices[0]["nick"], "u2001,u2002,u" + std::to_string(kMe));
    EXPECT_EQ(notices[0]["onenick"], "u" + std::to_string(kMe)) << "the last winner";
    EXPECT_EQ(notices[0]["isequal"], true);
    EXPECT_EQ(notices[0]["bill_tip"], GameTxt::text("risk_multiplecard_bill_equal_tip_new"));
    EXPECT_EQ(notices[1]["gold"], 500) << "1001 between two";
    EXPECT_EQ(notices[1]["lbltype"], "multicard");
    EXPECT_EQ(notices[1]["type"], 6);
}

TEST_F(GameViewTableRestTest, TheSettlementResumesTwoSecondsAfterTheLastBoard) {
    handWithFlop();
    multiRunResult({{18, 22}, {27, 31}}, {{2001}, {2002}}, {600, 600});
    // 1.9 s and then 0.2 s more put one check on each side of the 2 s mark, so resuming too early
    // fails as surely as resuming too late.
    runBoards(2, 1.9);
    EXPECT_TRUE(view()->hand.is_multi_card);
    step(0.2, 0.02);
    EXPECT_FALSE(view()->hand.is_multi_card) << "the final pass of the settlement";
}

TEST_F(GameViewTableRestTest, SeatKeepingNoticesAndRecords) {
    enter({user(kMe, 0, 1030, 500), user(2001, 1, 1030, 500)});
    // op_uin says whose seat is being kept. With the own number the push changes the record and
    // the own seat widget and also brings a toast and the buy-in popup.
    const json kept = {{"action", 1},    {"occupy_time", 120}, {"op_uin", kMe},     {"seat_id", 0},
                       {"status", 2000}, {"reason", 1},        {"occupy_status", 2}};
    push(ET::OCCUPY_SEAT_NOTIFY, CMD::CMD_OCCUPY_SEAT_NOTIFY, "EvtOccupySeatNotify", kept);
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0], (json{{"name", "supply"}, {"data", json::object()}, {"zorder", 10000}}));
    ASSERT_FALSE(toasts.empty());
    EXPECT_EQ(toasts.back(), GameTxt::text("occupy_seat_suc_tip1"));
    // The push's status and time are written to the desk's record, and occupy_status reaches the
    // own widget as well.
    EXPECT_EQ(desk().getUserByUin(kMe)->status, 2000);
    EXPECT_EQ(desk().getUserByUin(kMe)->occupy_time, 120);
    EXPECT_EQ(view()->myself->occupy_status, 2);

    // Another player: his record and seat, no notice.
    toasts.clear();
    dialogs.clear();
    // The same message with another player's number and seat: the data must still arrive in his
    // record and on his seat, without a toast or popup for the own player.
    json other = kept;
    other["op_uin"] = 2001;
    other["seat_id"] = 1;
    push(ET::OCCUPY_SEAT_NOTIFY, CMD::CMD_OCCUPY_SEAT_NOTIFY, "EvtOccupySeatNotify", other);
    EXPECT_TRUE(toasts.empty());
    EXPECT_TRUE(dialogs.empty());
    EXPECT_EQ(desk().getUserByUin(2001)->occupy_status, 2);
    EXPECT_EQ(view()->getUser(1)->occupy_time, 120);

    // A player who is not seated changes no record.
    other["op_uin"] = 3001;
    push(ET::OCCUPY_SEAT_NOTIFY, CMD::CMD_OCCUPY_SEAT_NOTIFY, "EvtOccupySeatNotify", other);
    // The lookup must still find nobody, which shows that the push did not create a record for the
    // unknown number.
    EXPECT_FALSE(desk().getUserWithUinInAll(3001));
}
