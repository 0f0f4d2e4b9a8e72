/*
 * Ties the server's field names to the members that hold them, with one table for each of four
 * records: the desk, a user, the play info and the owner information. The hand updates pass a
 * table to the copy functions of `deskprops` together with a record, a message and a list of
 * names: the list chooses what is copied, the table says where it lands. A name used in such a
 * list therefore needs a row in the matching table. The tables hold no values of their own and are
 * not changed once built.
 */
#include "cache/DeskFields.h"

namespace deskfields {

// Not every desk member has a row. `total_buyin_chips`, for one, is left out: the start updates
// set it by hand, so that a missing value becomes 0 and not empty. The flags such as `isGaming`
// are also set in code, not through this table.
const deskprops::Table<Desk>& desk() {
    // Built on the first call and kept for the rest of the run, so the returned reference stays
    // valid and callers do not depend on the order in which static objects are initialised.
    static const deskprops::Table<Desk> table = {
        {"roomid", &Desk::roomid},
        {"deskid", &Desk::deskid},
        {"op_uin", &Desk::op_uin},
        {"status", &Desk::status},
        {"dealer", &Desk::dealer},
        {"dealer_seatid", &Desk::dealer_seatid},
        {"sb_seatid", &Desk::sb_seatid},
        {"bb_seatid", &Desk::bb_seatid},
        {"next_uin", &Desk::next_uin},
        {"player_op_past_time", &Desk::player_op_past_time},
        {"total_chips", &Desk::total_chips},
        {"seat_limit", &Desk::seat_limit},
        {"invite_code", &Desk::invite_code},
        {"round_id", &Desk::round_id},
        {"group_name", &Desk::group_name},
        {"is_call_time", &Desk::is_call_time},
        {"call_time", &Desk::call_time},
        {"total_call_time", &Desk::total_call_time},
        {"insurance", &Desk::insurance},
        {"need_protocolpool", &Desk::need_protocolpool},
        {"need_multiplecard", &Desk::need_multiplecard},
        {"need_buyin_authority", &Desk::need_buyin_authority},
        {"need_enter_authority", &Desk::need_enter_authority},
        {"previous_bet", &Desk::previous_bet},
        {"must_spend", &Desk::must_spend},
        {"straddle_delay_time", &Desk::straddle_delay_time},
        {"must_straddle", &Desk::must_straddle},
        {"reverse_show_cards_order", &Desk::reverse_show_cards_order},
        {"settle_status", &Desk::settle_status},
        {"immediate_effect", &Desk::immediate_effect},
        {"carry_min_multi", &Desk::carry_min_multi},
        {"carry_max_multi", &Desk::carry_max_multi},
        {"carry_min", &Desk::carry_min},
        {"carry_max", &Desk::carry_max},
        {"confirm_fold_flag", &Desk::confirm_fold_flag},
        {"action_code", &Desk::action_code},
        {"risk_result_turn_round", &Desk::risk_result_turn_round},
        {"risk_result_river_round", &Desk::risk_result_river_round},
        {"risk_type", &Desk::risk_type},
        {"show_rest_cards", &Desk::show_rest_cards},
        {"remain_time", &Desk::remain_time},
        {"prompt", &Desk::prompt},
    };
    return table;
}

// Holds a row for every name in the three user field lists of DeskFields.h, plus those the bet
// update names itself, such as `bet_chips` and `bet_type`. The card lists (`cards`, `max_cards`,
// `multi_cards`) have no row; the updates read them separately.
const deskprops::Table<DeskUser>& user() {
    static const deskprops::Table<DeskUser> table = {
        {"uin", &DeskUser::uin},
        {"seatid", &DeskUser::seatid},
        {"status", &DeskUser::status},
        {"chips", &DeskUser::chips},
        {"gold", &DeskUser::gold},
        {"round_chips", &DeskUser::round_chips},
        {"nick", &DeskUser::nick},
        {"sex", &DeskUser::sex},
        {"portrait", &DeskUser::portrait},
        {"hiding", &DeskUser::hiding},
        {"openid", &DeskUser::openid},
        {"occupy_status", &DeskUser::occupy_status},
        {"occupy_time", &DeskUser::occupy_time},
        {"call_time_using", &DeskUser::call_time_using},
        {"call_time_count", &DeskUser::call_time_count},
        {"max_cards_formation", &DeskUser::max_cards_formation},
        {"bet_chips", &DeskUser::bet_chips},
        {"bet_type", &DeskUser::bet_type},
    };
    return table;
}

// Shares names such as `chips`, `status` and `round_chips` with `user()`, but the rows lead to
// `DeskPlayInfo`. A value copied through this table leaves the player's `DeskUser` record as it
// was, and the other way round.
const deskprops::Table<DeskPlayInfo>& playInfo() {
    static const deskprops::Table<DeskPlayInfo> table = {
        {"max_cards_formation", &DeskPlayInfo::max_cards_formation},
        {"min_bet", &DeskPlayInfo::min_bet},
        {"max_bet", &DeskPlayInfo::max_bet},
        {"dft_improve_bet", &DeskPlayInfo::dft_improve_bet},
        {"round_bet_chips", &DeskPlayInfo::round_bet_chips},
        {"show_cards", &DeskPlayInfo::show_cards},
        {"chips", &DeskPlayInfo::chips},
        {"round_chips", &DeskPlayInfo::round_chips},
        {"status", &DeskPlayInfo::status},
        {"occupy_time", &DeskPlayInfo::occupy_time},
        {"occupy_status", &DeskPlayInfo::occupy_status},
        {"call_time_using", &DeskPlayInfo::call_time_using},
        {"call_time_count", &DeskPlayInfo::call_time_count},
        {"openid", &DeskPlayInfo::openid},
    };
    return table;
}

// `must_spend` and `remain_time` also occur in `desk()`. There they fill the desk's own fields,
// here those of the owner information, so the table passed decides which of the two changes.
const deskprops::Table<DeskCustomizeInfo>& customizeInfo() {
    static const deskprops::Table<DeskCustomizeInfo> table = {
        {"name", &DeskCustomizeInfo::name},
        {"must_spend", &DeskCustomizeInfo::must_spend},
        {"last_time", &DeskCustomizeInfo::last_time},
        {"remain_time", &DeskCustomizeInfo::remain_time},
        {"password", &DeskCustomizeInfo::password},
        {"master_uin", &DeskCustomizeInfo::master_uin},
        {"master_name", &DeskCustomizeInfo::master_name},
        {"begin_time", &DeskCustomizeInfo::begin_time},
        {"is_paused", &DeskCustomizeInfo::is_paused},
    };
    return table;
}

} // namespace deskfields
