// DeskRecords: the plain records the desk model `Desk` keeps, with the server's field names. A field
// the server may leave out is an std::optional, so "absent" stays apart from 0; chips and gold are
// 64-bit. Lists keep the order of the message they came from. Values only: no behaviour, no engine.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

using OptInt = std::optional<int64_t>;
using OptText = std::optional<std::string>;

// The best hand of one board of a board run several times, as a user record keeps it.
struct DeskMultiCards {
    std::vector<int64_t> max_cards;
    OptInt max_cards_formation;
};

struct DeskUser {
    static constexpr const char* TAG = "DeskUser";

    OptInt uin, seatid, status, chips, gold, round_chips;
    OptText nick;
    OptInt sex;
    OptText portrait;
    OptInt hiding;
    OptText openid;
    OptInt occupy_status, occupy_time, call_time_using, call_time_count;
    std::vector<int64_t> cards;
    std::vector<int64_t> max_cards;
    OptInt max_cards_formation;
    std::vector<DeskMultiCards> multi_cards;
    OptInt bet_chips, bet_type;
};

// The player's own action state.
struct DeskPlayInfo {
    std::vector<int64_t> cards;
    OptInt max_cards_formation, min_bet, max_bet, dft_improve_bet, round_bet_chips, show_cards, chips,
        round_chips, status, occupy_time, occupy_status, call_time_using, call_time_count;
    OptText openid;
};

struct DeskPot {
    OptInt chips;
    std::vector<int64_t> users;
};

// The room owner's information (`cm_data`); the password is a secret and is never logged.
struct DeskCustomizeInfo {
    OptText name;
    OptInt must_spend, last_time, remain_time;
    OptText password;
    OptInt master_uin;
    OptText master_name;
    OptInt begin_time, is_paused;
};

struct DeskStraddleMy {
    OptInt available, reason, setting, amount;
};

struct DeskStraddleUser {
    OptInt uin, available, reason, spent, amount, setting, seat_id;
};

struct DeskSettle {
    OptInt uin, chips;
};

// One pot of the last result and what each user takes from it.
struct DeskResultPot {
    OptInt chips;
    std::vector<DeskSettle> settle;
    bool hasBilling = false; // the pot of a board run several times was paid out
};

// The first two cards of one board's run of a board run several times.
struct DeskMultiBoard {
    OptInt card1, card2;
};

struct DeskClaim {
    OptInt uin, claim_gold;
    OptText order_id;
    OptInt withdraw, deduct_gold, insurance_round, pot_chips;
};

// The user of the last fold or exit push.
struct DeskOpUser {
    OptInt uin, gold, chips, status, call_time_using;
};

struct DeskRiskUser {
    OptInt uin;
    OptText nick;
    OptInt seatid, outs_num;
    OptText portrait;
    OptInt sex;
    std::vector<int64_t> cards;
};

// The current all-in offer.
struct DeskRiskNormalInfo {
    OptText order_id;
    std::optional<double> outs_probability, claim_odds;
    OptInt max_buy_gold, dengli_buy_gold, baoben_buy_gold, min_buy_gold, delay_time, pool_gold, bet_chips,
        buy_all_outs, can_divide, can_multi_card, ahead_uid, delay_money, delay_left_count, divide_count,
        risk_type, resume_timer;
    OptInt totalDelayTime;
    std::vector<int64_t> pot_chips_list;
    std::vector<int64_t> outs_cards_list;
    std::vector<DeskRiskUser> user;
    OptText ahead_mynick, ahead_portrait;
    OptInt ahead_sex;
};

struct DeskBuyInsuranceInfo {
    OptInt uin, order_gold, bought, has_next;
    OptText order_id;
    OptInt finished, be_canceled, left_time, payout_money;
    std::vector<int64_t> buy_cards;
};

struct DeskProtocolPollInfo {
    OptInt type, divide_count, multicard_count, ahead_uin, timer, pool_gold;
    OptText order_id;
    OptInt enable_confirm_multicard;
    std::vector<int64_t> pot_gold;
};

struct DeskInsuranceActionInfo {
    OptInt uin, order_gold, bought, has_next;
    OptText order_id;
    OptInt finished, be_canceled, left_time, payout_money, type, multicard_count, divide_count;
    std::vector<int64_t> cardlist;
    std::vector<int64_t> pot_gold;
};

struct DeskFormation {
    OptInt share_cards_num, cards_formation;
};

struct DeskLeftCardUser {
    OptInt uin, seatid;
    std::vector<DeskFormation> formations;
    std::vector<int64_t> cards;
};

// The paid rest of the board.
struct DeskLeftCardsInfo {
    std::vector<int64_t> share_cards;
    OptInt uin;
    std::vector<DeskLeftCardUser> user_cards;
};

struct DeskRecordPage {
    OptInt round_id;
    int64_t current_page = 0;
};
