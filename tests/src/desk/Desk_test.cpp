// The desk model: the entry update, the hand updates with the settlement phase, the lookups and the
// owner and all-in records, fed messages of the wire schema.
#include "DeskFixture.h"

#include "cache/DeskFields.h"
#include "res/config/GameStatus.h"

#include <array>
#include <string_view>

using deskfixture::fixture;
using deskfixture::freshDesk;
using deskfixture::user;
using deskfixture::wire;
using nlohmann::json;

namespace {

constexpr int64_t kMe = support::kMe;

// Builds the body of an entry message at a table in play (status 1), with op as the entering
// player. The seated users are passed in, and extra adds or replaces fields for one test.
json enterTable(int64_t op, json users, json extra = {}) {
    json t = {{"roomid", 10009},
              {"op_uin", op},
              {"status", 1},
              {"deskid", 77},
              {"next_uin", 1002},
              {"total_chips", 300},
              {"users", std::move(users)},
              {"carry_min_multi", 1},
              {"carry_max_multi", 3},
              {"seat_limit", 6}};
    // Without the last argument extra is a null JSON value, and update() throws on anything that
    // is not an object, so the merge runs only when a test really passed fields.
    if (extra.is_object()) {
        // The merge works on top-level keys: {"roomid", 4242} replaces the 10009 above, and a key
        // not listed there, such as play_info, is added whole.
        t.update(extra);
    }
    return t;
}

} // namespace

TEST(DeskEntry, OwnEntryFillsTheDeskAndKeepsAbsentApartFromZero) {
    Desk& desk = freshDesk(kMe);
    // Five thousand million does not fit in 32 bits, and the gold below is twice that, so a
    // narrowing anywhere between the message and the record would show up in the chips and gold
    // checks.
    const int64_t big = 5'000'000'000LL;
    desk.updateCacheByInput(
        wire("EvtDeskUserEnter",
             enterTable(kMe,
                        {user(kMe, 0, 1030, big, {{"gold", big * 2}, {"cards", {12, 33}}, {"nick", "me"}}),
                         user(1002, 3, 1030, 400)},
                        {{"play_info", {{"cards", {12, 33}}, {"min_bet", 0}}},
                         {"total_chips_detail", {{{"chips", 300}, {"users", {kMe, 1002}}}}},
                         {"cm_data", {{"name", "desk"}, {"master_uin", 1002}}},
                         {"desk_chips", 900},
                         {"share_cards", {1, 2, 3}}})));

    ASSERT_EQ(desk.getUserNumber(), 2);
    const DeskUser* me = desk.getUserByUin(kMe);
    ASSERT_NE(me, nullptr);
    EXPECT_EQ(me->chips, big);
    EXPECT_EQ(me->gold, big * 2);
    EXPECT_EQ(me->cards, (std::vector<int64_t>{12, 33}));
    // The entry gives this user no round_chips, and its play_info carries min_bet 0 but no
    // max_bet. An optional therefore has to come out empty for what was not sent and engaged for a
    // 0 that was.
    EXPECT_FALSE(me->round_chips.has_value()) << "absent stays absent";
    EXPECT_EQ(desk.play_info.min_bet, 0) << "0 is a value, not absent";
    EXPECT_FALSE(desk.play_info.max_bet.has_value());
    EXPECT_EQ(desk.getShareCards(), (std::vector<int64_t>{1, 2, 3}));
    ASSERT_EQ(desk.total_chips_detail.size(), 1u);
    EXPECT_EQ(desk.total_chips_detail[0].users, (std::vector<int64_t>{kMe, 1002}));
    EXPECT_TRUE(desk.getIsMasterByUin(1002));
    EXPECT_FALSE(desk.getIsMasterByUin(kMe));
    EXPECT_EQ(desk.defaultTime, 20) << "op_time absent";
    // The message carries only the multiples 1 and 3; the amounts need the room's configuration as
    // well. The results fit a base of 200 for room 10009: 200 * 1 = 200 and 200 * 3 = 600.
    EXPECT_EQ(desk.carry_min, 200);
    EXPECT_EQ(desk.carry_max, 600);
    EXPECT_EQ(desk.carry_limit, 200);
    EXPECT_EQ(desk.desk_chips, 900);
    // Absent fields end in two ways: op_active and group_id read as 0, so a sent 0 and a missing
    // field look the same there, while action_code is an optional and stays empty.
    EXPECT_EQ(desk.op_active, 0) << "whole number of an absent field";
    EXPECT_EQ(desk.group_id, 0);
    EXPECT_FALSE(desk.action_code.has_value());
    EXPECT_TRUE(desk.getIsGaming());
    EXPECT_TRUE(desk.getIsGamingRealy());
}

TEST(DeskEntry, RoomMissingFromTheConfigurationLeavesTheBuyInLimitsAbsent) {
    Desk& desk = freshDesk(kMe);
    desk.updateCacheByInput(wire("EvtDeskUserEnter", enterTable(kMe, {user(kMe, 0, 1020, 100)})));
    // The first entry uses a configured room so that the limits hold values. Only then do the
    // later checks prove that an unknown room clears them, and not merely that they were never
    // set.
    ASSERT_TRUE(desk.carry_min.has_value());
    desk.updateCacheByInput(
        wire("EvtDeskUserEnter", enterTable(kMe, {user(kMe, 0, 1020, 100)}, {{"roomid", 4242}})));
    EXPECT_FALSE(desk.carry_min.has_value());
    EXPECT_FALSE(desk.carry_max.has_value());
    EXPECT_FALSE(desk.carry_limit.has_value());
    // The multiple comes straight from the message, so it survives even though the amounts that
    // depend on the room cannot be worked out.
    EXPECT_EQ(desk.carry_min_multi, 1);
}

// While a result is on screen, another player's entry keeps what the settlement shows.
TEST(DeskEntry, SettlementPhaseKeepsKnownUsersOnAnotherPlayersEntry) {
    Desk& desk = freshDesk(kMe);
    desk.updateCacheByInput(wire(
        "EvtDeskUserEnter", enterTable(kMe,
                                       {user(kMe, 0, 1030, 500, {{"cards", {4, 5}}, {"round_chips", 20}}),
                                        user(1002, 1, 1040, 0, {{"cards", {6, 7}}})},
                                       {{"total_chips_detail", {{{"chips", 300}}}}})));
    desk.updateCacheByOver(wire(
        "EvtGameOver",
        {{"users",
          {user(kMe, 0, 1020, 800, {{"multi_cards", {{{"max_cards", {1, 2}}, {"max_cards_formation", 3}}}}}),
           user(1002, 1, 1020, 0)}},
         {"result", {{{"chips", 300}, {"settle", {{{"uin", kMe}, {"chips", 300}}}}}}}}));
    // The test raises the flag itself, after the result has been applied, so that the next entry
    // is handled as one arriving while the result is on screen.
    desk.isGameOverSettling = true;
    // The entry below offers two pots and a changed chip count for each known user, so whatever
    // still has its old value afterwards was kept and not overwritten with an equal one.
    const auto potsBefore = desk.total_chips_detail.size();

    desk.updateCacheByInput(
        wire("EvtDeskUserEnter", enterTable(1003,
                                            {user(kMe, 0, 1020, 9999, {{"cards", {-1, -1}}}),
                                             user(1002, 1, 1020, 1), user(1003, 2, 1020, 250)},
                                            {{"total_chips_detail", {{{"chips", 1}}, {{"chips", 2}}}}})));
    const DeskUser* me = desk.getUserByUin(kMe);
    ASSERT_NE(me, nullptr);
    EXPECT_EQ(me->chips, 800) << "kept from the result";
    EXPECT_EQ(me->status, 1020);
    // The result sent max_cards {1, 2} with formation 3. After the entry the board and its
    // formation are still there but its card list is empty, so code that runs after such an entry
    // cannot rely on those cards.
    ASSERT_EQ(me->multi_cards.size(), 1u);
    EXPECT_EQ(me->multi_cards[0].max_cards_formation, 3);
    EXPECT_TRUE(me->multi_cards[0].max_cards.empty());
    EXPECT_EQ(desk.getUserByUin(1003)->chips, 250) << "the entering user takes the message's values";
    EXPECT_EQ(desk.total_chips_detail.size(), potsBefore) << "pots stay";

    // The own entry during the settlement replaces everything, pots included.
    desk.updateCacheByInput(
        wire("EvtDeskUserEnter", enterTable(kMe, {user(kMe, 0, 1020, 9999)},
                                            {{"total_chips_detail", {{{"chips", 1}}, {{"chips", 2}}}}})));
    EXPECT_EQ(desk.getUserByUin(kMe)->chips, 9999);
    EXPECT_EQ(desk.total_chips_detail.size(), 2u);
    // Three users were seated before this message and it names one. getUserByUin sees only the
    // seated list, while getUserWithUinInAll also finds players who have left it, which is why
    // 1003 can still be looked up below.
    EXPECT_EQ(desk.getUserNumber(), 1) << "the seated list follows the message";
    EXPECT_NE(desk.getUserWithUinInAll(1003), nullptr) << "records stay";
}

TEST(DeskEntry, AnotherPlayersEntryBetweenHandsLeavesThePlayInfo) {
    Desk& desk = freshDesk(kMe);
    desk.updateCacheByInput(
        wire("EvtDeskUserEnter", enterTable(kMe, {}, {{"play_info", {{"max_bet", 70}}}})));
    desk.updateCacheByInput(
        wire("EvtDeskUserEnter",
             enterTable(1009, {user(1009, 1, 1020, 5)}, {{"status", 0}, {"play_info", {{"max_bet", 1}}}})));
    // The entry of 1009 offered max_bet 1 at status 0. The 70 from the own entry has to stay,
    // since the play information is not taken from another player's entry between hands.
    EXPECT_EQ(desk.play_info.max_bet, 70);
    EXPECT_FALSE(desk.getIsGaming());
}

TEST(DeskHand, StartsResultAndBoards) {
    Desk& desk = freshDesk(kMe);
    // A result comes first to give the user one board. The order of the two starts matters as
    // well: updateCacheByStart empties the boards, so running it first would leave nothing for the
    // other start to keep.
    desk.updateCacheByOver(
        wire("EvtGameOver",
             {{"users", {user(kMe, 0, 1020, 10, {{"multi_cards", {{{"max_cards_formation", 2}}}}})}}}));
    desk.updateCacheByStartWithRealy(wire("EvtGameStartStep2", {{"users", {user(kMe, 0, 1030, 10)}}}));
    EXPECT_EQ(desk.getUserByUin(kMe)->multi_cards.size(), 1u) << "the second start keeps the boards";
    EXPECT_TRUE(desk.getIsGamingRealy());
    desk.updateCacheByStart(wire("EvtGameStart", {{"users", {user(kMe, 0, 1030, 10, {{"cards", {8, 9}}})}},
                                                  {"status", 1},
                                                  {"straddle", {{"available", 0}, {"amount", 4}}}}));
    EXPECT_TRUE(desk.getUserByUin(kMe)->multi_cards.empty()) << "the start empties the boards";
    // An offer with available 0 still counts as an offer: the optional is engaged and holds the 0,
    // so callers must check the value and not just the presence.
    ASSERT_TRUE(desk.straddleMy.has_value());
    EXPECT_EQ(desk.straddleMy->available, 0);

    desk.updateByShareCards(wire("EvtOpenShareCards", {{"share_cards", {1, 2, 3}}, {"next_uin", -1}}));
    desk.updateCardsFormation(
        wire("EvtOpenShareCards", {{"users",
                                    {{{"uin", kMe},
                                      {"formations",
                                       {{{"share_cards_num", 3}, {"cards_formation", 1}},
                                        {{"share_cards_num", 3}, {"cards_formation", 4}}}}}}}}));
    // Formations are looked up by the number of shared cards. The message lists count 3 twice,
    // first with formation 1 and then with 4, so key 3 gives 4; count 4 was not sent and gives an
    // empty optional.
    EXPECT_EQ(desk.getSelfCardTypeByKey(3), 4) << "a later formation of the same count wins";
    EXPECT_FALSE(desk.getSelfCardTypeByKey(4).has_value());
    // The formation message names no next_uin, so the -1 set by updateByShareCards must outlast
    // updateCardsFormation.
    EXPECT_EQ(desk.next_uin, -1);

    desk.updateCacheByOver(
        wire("EvtGameOver", {{"users", {user(kMe, 0, 1020, 30)}},
                             {"multi_share_cards", {{{"share_card", {40, 41}}}, {{"share_card", {42}}}}},
                             {"multi_winners", {{{"winners", {kMe}}}, {{"winners", {1002}}}}},
                             {"result", {{{"chips", 20}}}}}));
    // Each entry of multi_share_cards becomes one board with up to two cards: {40, 41} fills card1
    // and card2, while {42} fills card1 and leaves card2 empty.
    ASSERT_EQ(desk.multi_cards.size(), 2u);
    EXPECT_EQ(desk.multi_cards[0].card2, 41);
    EXPECT_EQ(desk.multi_cards[1].card1, 42);
    EXPECT_FALSE(desk.multi_cards[1].card2.has_value());
    EXPECT_TRUE(desk.getWinnerList().empty()) << "a result without winners";
    ASSERT_EQ(desk.getMultiWinnerList().size(), 2u);
    EXPECT_EQ(desk.getMultiWinnerList()[0][0]->uin, kMe);
    // User 1002 has no record in this test. Its slot stays as an empty optional so that the winner
    // positions still line up with the message; callers must test a slot before reading it.
    EXPECT_FALSE(desk.getMultiWinnerList()[1][0].has_value()) << "an unknown winner keeps its place";
    EXPECT_EQ(desk.status, 0);
    // The message has no total_chips_detail of its own. The single pot comes from the one result
    // entry, with an empty user list because that entry names none.
    ASSERT_EQ(desk.total_chips_detail.size(), 1u);
    EXPECT_TRUE(desk.total_chips_detail[0].users.empty());
    EXPECT_FALSE(desk.getIsGaming());
}

TEST(DeskHand, SeatsChangeWithTheSettlementPhase) {
    Desk& desk = freshDesk(kMe);
    const json pots = {{{"chips", 111}}};
    desk.updateCacheByInput(
        wire("EvtDeskUserEnter", enterTable(kMe, {user(kMe, 0, 1030, 50), user(1002, 1, 1030, 60)},
                                            {{"status", 0}, {"total_chips_detail", {{{"chips", 5}}}}})));
    desk.updateCacheByStandUp(
        wire("EvtDeskUserStandUp",
             {{"op_uin", 1002}, {"users", {user(kMe, 0, 1030, 50)}}, {"total_chips_detail", pots}}));
    EXPECT_EQ(desk.total_chips_detail[0].chips, 5) << "stand-up at status 0 leaves the pots";
    EXPECT_EQ(desk.getUserByUin(1002), nullptr);
    EXPECT_NE(desk.getUserWithUinInAll(1002), nullptr) << "who stood up keeps a record";
    // The status is changed directly and the same stand-up is sent again, so the status alone
    // decides: at 0 the pot stays 5, at 1 the message's 111 replaces it.
    desk.status = 1;
    desk.updateCacheByStandUp(
        wire("EvtDeskUserStandUp",
             {{"op_uin", 1002}, {"users", {user(kMe, 0, 1030, 50)}}, {"total_chips_detail", pots}}));
    EXPECT_EQ(desk.total_chips_detail[0].chips, 111);

    // Settlement on screen: a sit-down keeps the others, takes the newcomer, leaves the pots.
    desk.isGameOverSettling = true;
    desk.updateCacheBySitDown(
        wire("EvtDeskUserSitDown", {{"op_uin", 1003},
                                    {"users", {user(kMe, 0, 1020, 1), user(1003, 2, 1020, 70)}},
                                    {"total_chips_detail", {{{"chips", 9}}}}}));
    // The message says 1 chip for the own user and 70 for 1003. Keeping 50 but taking 70 shows
    // that only the player who sits down is read from it during a settlement.
    EXPECT_EQ(desk.getUserByUin(kMe)->chips, 50);
    EXPECT_EQ(desk.getUserByUin(1003)->chips, 70);
    EXPECT_EQ(desk.total_chips_detail[0].chips, 111);

    // An exit during the settlement keeps the pot and the pots.
    desk.total_chips = 400;
    desk.updateUserByExit(wire("EvtUserExit", {{"op_user", user(1003, 2, 1000, 0)},
                                               {"total_chips", 1},
                                               {"total_chips_detail", {{{"chips", 9}}}},
                                               {"prompt", "bye"}}));
    // The exit offers a total of 1 and a pot of 9, and neither is taken. The prompt from the same
    // message is, so the settlement holds back the money fields and not the whole update.
    EXPECT_EQ(desk.total_chips, 400);
    EXPECT_EQ(desk.total_chips_detail[0].chips, 111);
    EXPECT_EQ(desk.prompt, "bye");
    EXPECT_TRUE(desk.getSitDownByUin(1003)) << "the leaver stays seated until its seat is cleared";
    // Leaving takes two steps: updateUserByExit handles the message, and removeExitUser later
    // frees the seat. The record outlives both, and the fold below depends on that.
    desk.removeExitUser(1003);
    EXPECT_FALSE(desk.getSitDownByUin(1003));
    EXPECT_NE(desk.getUserWithUinInAll(1003), nullptr);

    // A fold by a user no longer seated drops its record.
    desk.updateCacheByGiveUp(wire("EvtUserGiveUp", {{"op_uin", 1003}, {"op_user", user(1003, 2, 1050, 0)}}));
    EXPECT_EQ(desk.getUserWithUinInAll(1003), nullptr);
    // op_user holds the message's own copy of the folding player, so it can still be read, with
    // status 1050, after the record has been dropped.
    ASSERT_TRUE(desk.op_user.has_value());
    EXPECT_EQ(desk.op_user->status, 1050);
}

TEST(DeskHand, BetMakesAMissingRecordAndCopiesTheBet) {
    Desk& desk = freshDesk(kMe);
    desk.updateCacheByBet(
        wire("EvtUserFollow", {{"total_chips", 40},
                               {"op_user", user(1005, 4, 1030, 980, {{"bet_chips", 20}, {"bet_type", 1}})},
                               {"play_info", {{"min_bet", 20}}}}));
    // Nobody entered this desk, so the record can only come from the bet itself. It takes the bet
    // fields but not the seat, although the message says seat 4.
    const DeskUser* rec = desk.getUserWithUinInAll(1005);
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(rec->bet_type, 1);
    EXPECT_FALSE(rec->seatid.has_value()) << "a bet copies no seat";
    EXPECT_EQ(desk.total_chips, 40);
    EXPECT_EQ(desk.play_info.min_bet, 20);
}

// Each list of names is resolved once per message type and kept: a list at an address another list
// had, a message of another type and no message at all must each copy by their own names and fields.
TEST(DeskFields, CopiesFollowTheirOwnNamesAndTheMessagesType) {
    freshDesk(kMe);
    const auto seat = wire("DeskUser", user(1005, 4, 1030, 500, {{"gold", 900}, {"nick", "ann"}}));
    for (const char* name : {"chips", "gold"}) {
        // The array is a new local on each pass and usually lands in the same stack slot. A lookup
        // that went by address alone would reuse the chips list on the second pass, filling chips
        // and leaving gold empty.
        const std::array<std::string_view, 1> names = {name}; // one address, two lists
        DeskUser rec;
        deskprops::copy(rec, seat, deskfields::user(), names);
        // The string_view makes this a comparison of text; comparing name with a bare literal
        // would compare pointers.
        EXPECT_EQ(rec.chips, name == std::string_view("chips") ? std::optional<int64_t>(500) : std::nullopt);
        EXPECT_EQ(rec.gold, name == std::string_view("gold") ? std::optional<int64_t>(900) : std::nullopt);
    }

    // Being static, this list keeps one address for all the copies below, so what changes between
    // them is the message type and not the list.
    static constexpr std::array<std::string_view, 4> kNames = {"uin", "chips", "nick", "portrait"};
    DeskUser rec;
    deskprops::copy(rec, seat, deskfields::user(), kNames);
    EXPECT_EQ(rec.chips, 500);
    EXPECT_EQ(rec.nick, "ann");
    // The same list against a type without chips and nick: those become empty, the others are read.
    deskprops::copy(rec, fixture("RiskUser", {{"uin", 7}, {"portrait", "p"}, {"nick_name", "bo"}}),
                    deskfields::user(), kNames);
    EXPECT_EQ(rec.uin, 7);
    EXPECT_EQ(rec.portrait, "p");
    // The record still held 500 and "ann" from the copy before, so empty values prove that a field
    // the type lacks is cleared and not skipped. The nick_name that was sent does not stand in for
    // nick.
    EXPECT_FALSE(rec.chips.has_value());
    EXPECT_FALSE(rec.nick.has_value());
    deskprops::copy(rec, native::pb::MessageReader(), deskfields::user(), kNames);
    // Each optional converts to true when it holds a value, even 0 or an empty string, so this
    // passes only if all four were cleared.
    EXPECT_FALSE(rec.uin || rec.chips || rec.nick || rec.portrait);
    // Going back to the first type checks that its lookup still works after another type and an
    // empty reader went through the same list.
    deskprops::copy(rec, seat, deskfields::user(), kNames);
    EXPECT_EQ(rec.uin, 1005);
    EXPECT_EQ(rec.nick, "ann");
}

TEST(DeskState, LookupsAndSettlementTests) {
    Desk& desk = freshDesk(kMe);
    desk.updateCacheByInput(
        wire("EvtDeskUserEnter",
             enterTable(kMe, {user(kMe, 0, 1030, 10, {{"round_chips", 100}})}, {{"seat_limit", 2}})));
    EXPECT_FALSE(desk.isPlayingGame(kMe)) << "alone at the desk";
    desk.updateCacheBySitDown(
        wire("EvtDeskUserSitDown", {{"op_uin", 1002},
                                    {"users",
                                     {user(kMe, 0, 1030, 10, {{"round_chips", 100}}),
                                      user(1002, 1, 1040, 10, {{"round_chips", 250}})}}}));
    EXPECT_TRUE(desk.isPlayingGame(kMe));
    // The 300 is the total_chips that enterTable puts in by default, and the sit-down does not
    // change it. The 350 is the round chips of both users, 100 + 250, so the plain difference
    // would be -50.
    EXPECT_EQ(desk.getEnterTotal(), 0) << "300 less 350 is never below 0";
    // The seat limit is 2 and both seats are taken. User 1009 has no seat and is refused, while
    // the own user already holds one and is not.
    EXPECT_TRUE(desk.fullDeskCanNotSupply(1009));
    EXPECT_FALSE(desk.fullDeskCanNotSupply(kMe));
    EXPECT_EQ(desk.getUserList().size(), 2u);
    EXPECT_EQ(desk.getAllUserList().size(), 2u);

    desk.isGameOverSettling = true;
    desk.settle_status = SETTLE_STATUS::SETTLE_NORMAL;
    // The settling flag alone is not enough: with SETTLE_NORMAL the answer is false, and only the
    // change to SETTLE_MULTI_CARD turns it true.
    EXPECT_FALSE(desk.isGameOverAndRiskSettling());
    desk.settle_status = SETTLE_STATUS::SETTLE_MULTI_CARD;
    EXPECT_TRUE(desk.isGameOverAndRiskSettling());

    // Unlike a bet, a chip update for an unknown user must not create a record.
    desk.updateChipsByUin(1009, 5);
    EXPECT_EQ(desk.getUserWithUinInAll(1009), nullptr) << "not seated: nothing";
    desk.updateStatusByUin(1002, 1050);
    EXPECT_EQ(desk.getUserByUin(1002)->status, 1050);
    // This overwrites the status of the seated users, including the 1050 just given to 1002; the
    // ready state is 1020.
    desk.setUsersStatus(UserStatus::USER_STATE_READY);
    EXPECT_EQ(desk.getUserByUin(1002)->status, 1020);
}

TEST(DeskState, OwnerAllInAndRecordPages) {
    Desk& desk = freshDesk(kMe);
    desk.updateQueryDeskInfo(fixture("DeskQuery", {{"need_buyin_authority", 1},
                                                   {"carry_min", 400},
                                                   {"cm_data", {{"name", "n"}, {"master_uin", kMe}}}}));
    EXPECT_EQ(desk.need_buyin_authority, 1);
    EXPECT_EQ(desk.carry_min, 400);
    // Here the limits come from the message itself and not from the room, so a carry_max that was
    // not sent stays empty beside a carry_min of 400.
    EXPECT_FALSE(desk.carry_max.has_value());
    EXPECT_TRUE(desk.getIsMasterByUin(kMe));
    desk.updateQueryDeskInfo(fixture("DeskQuery", json::object()));
    EXPECT_FALSE(desk.getCustomizeInfo().name.has_value())
        << "an absent cm_data empties the owner information";

    desk.updateRiskInfo(
        fixture("RiskInfo", {{"ahead_uid", 1002},
                             {"delay_left_count", 3},
                             {"users",
                              {{{"uin", kMe}, {"nick_name", "me"}},
                               {{"uin", 1002}, {"nick_name", "ahead"}, {"sex", 1}, {"cards", {3, 4}}}}}}));
    ASSERT_TRUE(desk.riskNormalInfo.has_value());
    // The user ahead is found by matching ahead_uid 1002 against the users list, where it stands
    // second. Its nick_name and sex are copied out, and totalDelayTime takes the 3 of
    // delay_left_count.
    EXPECT_EQ(desk.riskNormalInfo->ahead_mynick, "ahead");
    EXPECT_EQ(desk.riskNormalInfo->ahead_sex, 1);
    EXPECT_EQ(desk.riskNormalInfo->totalDelayTime, 3);

    std::vector<int64_t> fifteen;
    for (int i = 0; i < 15; ++i) {
        fifteen.push_back(500 + i);
    }
    // The ids run from 500 to 514, and this list holds the first ten, 500 to 509, so the longer
    // list sent later overlaps it completely.
    const std::vector<int64_t> ten(fifteen.begin(), fifteen.begin() + 10);
    desk.updateRecordInDeskRoundID(fixture("RecordReply", {{"round_id_list", ten}}));
    desk.updateRecordInDeskRoundID(fixture("RecordReply", {{"round_id_list", ten}}));
    // The same ten ids were sent twice and the list did not grow, so ids already known are not
    // added again.
    ASSERT_EQ(desk.recordRoundID->size(), 10u);
    desk.updateRecordInDeskRoundID(fixture("RecordReply", {{"round_id_list", fifteen}}));
    ASSERT_EQ(desk.recordRoundID->size(), 15u);
    // Of the fifteen ids only 510 to 514 are new and go behind the first ten. Pages count from 1,
    // so the entry at index 10 has page 11, and index 14 holds 500 + 14 = 514.
    EXPECT_EQ(desk.recordRoundID->at(10).current_page, 11);
    EXPECT_EQ(desk.recordRoundID->at(14).round_id, 514);
}
