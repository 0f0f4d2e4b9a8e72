// One scripted hand on the real table, pushed through the table controller as the server sends it,
// drawn by the software renderer at each phase and compared with the golden pictures in
// tests/src/game/golden (TEXAS_UPDATE_GOLDEN=1 rewrites them; look at them before checking them in):
// the entry, the deal, the flop, the showdown and the settlement's payout. The device strip (which
// shows the wall clock) is hidden so that the pictures depend on the stepped clock alone.
#include "TableViewFixture.h"

#include <tuple>

using tablefixture::kMe;

namespace {

class GameViewGoldenTest : public TableViewFixture {
protected:
    nlohmann::json seated(int status, const std::map<int64_t, nlohmann::json>& extra = {},
                          int64_t chips = 2000) {
        nlohmann::json users = nlohmann::json::array();
        const std::vector<std::pair<int64_t, int>> seats = {{2000, 0}, {2001, 1}, {kMe, 2},
                                                            {2004, 4}, {2006, 6}, {2007, 7}};
        for (const auto& [uin, seat] : seats) {
            nlohmann::json u = user(uin, seat, status, chips);
            if (const auto it = extra.find(uin); it != extra.end()) {
                u.update(it->second);
            }
            users.push_back(u);
        }
        return users;
    }
};

} // namespace

TEST_F(GameViewGoldenTest, OneHandAtEachPhase) {
    enter(seated(1020),
          {{"cm_data", {{"name", "Friday"}, {"remain_time", 3600}}}, {"invite_code", "483920"}});
    widget("device_layer")->setVisible(false);
    step(1.5);
    expectGolden("entered");

    // The start: the button to seat 1, blinds from seats 4 and 6, the first turn at seat 7.
    push(ET::NET_GAME_STAR_EVT, CMD::GAME_STAR_EVT, "EvtGameStart",
         {{"status", 1},
          {"dealer", 2001},
          {"dealer_seatid", 1},
          {"sb_seatid", 4},
          {"bb_seatid", 6},
          {"next_uin", 2007},
          {"total_chips", 3},
          {"users", seated(1030, {{2004, {{"round_chips", 1}}}, {2006, {{"round_chips", 2}}}})},
          {"play_info", {{"cards", {48, 49}}, {"status", 1030}}}});
    step(4.5);
    expectGolden("dealt");

    // Everybody calls the big blind, the small blind completes and the big blind checks.
    const std::vector<std::tuple<int64_t, int, int64_t>> calls = {
        {2007, 2, 2000}, {2000, 2, 2001}, {2001, 2, kMe}, {kMe, 2, 2004}, {2004, 1, 2006}, {2006, 0, 2004}};
    int64_t pot = 3;
    for (const auto& [uin, chips, next] : calls) {
        pot += chips;
        push(ET::NET_FOLLOW_RESPONSE_EVT, CMD::FOLLOW_RESPONSE_EVT, "EvtUserFollow",
             {{"total_chips", pot},
              {"next_uin", next},
              {"roomid", 10009},
              {"deskid", 7},
              {"op_user",
               {{"uin", uin},
                {"chips", 1998},
                {"round_chips", 2},
                {"bet_chips", chips},
                {"bet_type", chips ? 0 : 3},
                {"status", 1030}}}});
        step(0.5);
    }

    // Everybody called: the bets go to the pot and the flop is dealt.
    push(ET::NET_OPEN_SHARE_CARDS_EVT, CMD::OPEN_SHARE_CARDS_EVT, "EvtOpenShareCards",
         {{"next_uin", 2004},
          {"roomid", 10009},
          {"deskid", 7},
          {"share_cards", {12, 33, 46}},
          {"total_chips_detail", {{{"chips", 12}, {"users", {2000, 2001, kMe, 2004, 2006, 2007}}}}}});
    step(3.5);
    expectGolden("flop");

    // The showdown: seat 1 wins with its pair of aces against the player's kings.
    push(ET::NET_RESULT_EVT, CMD::RESULT_EVT, "EvtGameOver",
         {{"roomid", 10009},
          {"deskid", 7},
          {"risk_type", 0},
          {"settle_status", 3},
          {"users", seated(1030,
                           {{2001,
                             {{"cards", {52, 53}},
                              {"max_cards", {52, 53, 46, 33, 12}},
                              {"max_cards_formation", 1},
                              {"chips", 2010}}},
                            {kMe, {{"cards", {48, 49}}, {"max_cards_formation", 1}}}},
                           1998)},
          {"winners", {2001}},
          {"result", {{{"chips", 12}, {"settle", {{{"uin", 2001}, {"chips", 12}}}}}}},
          {"net_profits", {{{"uin", 2001}, {"chips", 10}}, {{"uin", kMe}, {"chips", -2}}}}});
    // R = 0 (no deal since the flop's), c = 0.1: the cards turn from 0.6, the winner shows at 0.7 and
    // his pot flies to him from 1.0; the net results rise from 1.5.
    step(1.1);
    expectGolden("showdown");
    step(1.0);
    expectGolden("settlement");
}
