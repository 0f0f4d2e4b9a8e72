/*
 * Applies the pushes of a hand to the desk: both starts, the result, sitting down, standing up,
 * folding, leaving and betting. Pushes that carry the full user list rebuild `_currentList` from
 * it, while the records in `_user` are updated in place and outlive the seating, so a winner who
 * has left the seat can still be found. While a finished hand is being settled on screen,
 * sit-down, stand-up and exit pushes must not overwrite the pots, the total or the users shown.
 * These updates therefore read that state first and branch on it.
 */
#include "cache/Desk.h"
#include "cache/DeskFields.h"
#include "framework/log/Log.h"

#include <algorithm>

using native::pb::MessageReader;

namespace {

// Reads a repeated field of uin and chips pairs, used both for the shares of a single pot and for
// the net profits of the hand. A message without entries gives an empty list.
std::vector<DeskSettle> settles(const MessageReader& msg, std::string_view field) {
    std::vector<DeskSettle> out;
    for (int i = 0; i < msg.count(field); ++i) {
        const MessageReader s = msg.getMessage(field, MessageReader::at(i));
        out.push_back({s.getInt("uin"), s.getInt("chips")});
    }
    return out;
}

} // namespace

void Desk::takePots(const Reader& msg) {
    updateTotalChipsDetails(msg, "total_chips_detail");
}

void Desk::updateCacheByStart(const Reader& msg) {
    copyDesk(msg, {"dealer", "next_uin", "total_chips", "status", "dealer_seatid", "must_spend",
                   "previous_bet", "straddle_delay_time", "sb_seatid", "bb_seatid", "call_time"});
    // Empties only the seating. The records stay in `_user`, so a returning user's record is
    // updated and fields outside the copied list survive.
    _currentList.clear();
    for (int i = 0, n = msg.count("users"); i < n; ++i) {
        const Reader entry = msg.getMessage("users", MessageReader::at(i));
        if (DeskUser* rec = takeRecord(entry)) {
            deskprops::copy(*rec, entry, deskfields::user(), deskfields::kStartUserFields);
            deskprops::ints(entry, "cards", rec->cards);
            // The record may still hold the boards of the previous result, which must not carry
            // over into the new hand.
            rec->multi_cards.clear();
            // The uin is certain to be set here: `takeRecord` refuses an entry without one, and
            // the copy above reads it from the same entry.
            appendSeated(*rec->uin);
        }
    }
    total_chips_detail.clear();
    updatePlayInfo(msg);
    total_buyin_chips = msg.getInt("total_buyin_chips").value_or(0);
    updateMyStraddle(msg.getMessage("straddle"));
    isGaming = true;
}

// Copies fewer desk fields than the first start, so blinds, `must_spend` and `call_time` stay as
// they were. It takes the list of straddling users where the first start takes the player's own
// straddle, and leaves each record's `multi_cards` alone.
void Desk::updateCacheByStartWithRealy(const Reader& msg) {
    copyDesk(msg, {"dealer", "next_uin", "total_chips", "status", "dealer_seatid"});
    _currentList.clear();
    for (int i = 0, n = msg.count("users"); i < n; ++i) {
        const Reader entry = msg.getMessage("users", MessageReader::at(i));
        if (DeskUser* rec = takeRecord(entry)) {
            deskprops::copy(*rec, entry, deskfields::user(), deskfields::kStartUserFields);
            deskprops::ints(entry, "cards", rec->cards);
            appendSeated(*rec->uin);
        }
    }
    total_chips_detail.clear();
    updatePlayInfo(msg);
    total_buyin_chips = msg.getInt("total_buyin_chips").value_or(0);
    updateStraddleUser(msg);
    setIsGamingRealy(true);
}

void Desk::updateCacheByOver(const Reader& msg) {
    // The result's own copy list has no "status", so this 0 stands until a later push sets it.
    // Until then a stand-up takes no pots, and sit-down and stand-up pushes take play info only
    // when the own user is the one acting.
    status = 0;
    copyDesk(msg, {"next_uin", "deskid", "roomid", "risk_type", "settle_status", "show_rest_cards"});
    _currentList.clear();
    for (int i = 0; i < msg.count("users"); ++i) {
        const Reader entry = msg.getMessage("users", MessageReader::at(i));
        DeskUser* rec = takeRecord(entry);
        if (!rec) {
            continue;
        }
        deskprops::copy(*rec, entry, deskfields::user(), deskfields::kStartUserFields);
        rec->cards = deskprops::ints(entry, "cards");
        rec->max_cards = deskprops::ints(entry, "max_cards");
        rec->max_cards_formation = entry.getInt("max_cards_formation");
        // The record is reused from hand to hand, so without this the new boards would be appended
        // to the old ones.
        rec->multi_cards.clear();
        for (int k = 0; k < entry.count("multi_cards"); ++k) {
            const Reader board = entry.getMessage("multi_cards", MessageReader::at(k));
            rec->multi_cards.push_back(
                {deskprops::ints(board, "max_cards"), board.getInt("max_cards_formation")});
        }
        appendSeated(*rec->uin);
    }
    _winners = deskprops::ints(msg, "winners");
    _result.clear();
    total_chips_detail.clear();
    for (int i = 0; i < msg.count("result"); ++i) {
        const Reader pot = msg.getMessage("result", MessageReader::at(i));
        _result.push_back({pot.getInt("chips"), settles(pot, "settle")});
        // The pots are rebuilt from the result, with only their chips filled. A result with pots
        // of 300 and 120 leaves exactly two pots, 300 and 120, in the same order.
        total_chips_detail.push_back({pot.getInt("chips"), {}});
    }
    updatePlayInfo(msg);
    copyDesk(msg, {"remain_time"});
    updateClaimList(msg);
    net_profits = settles(msg, "net_profits");
    setIsGamingRealy(false);
    multi_cards.clear();
    for (int i = 0; i < msg.count("multi_share_cards"); ++i) {
        const auto cards =
            deskprops::ints(msg.getMessage("multi_share_cards", MessageReader::at(i)), "share_card");
        // At most two cards are taken. An entry with a single card fills `card1` only, and one
        // without cards still adds a board, so positions match those in the message.
        DeskMultiBoard board;
        if (!cards.empty()) {
            board.card1 = cards[0];
        }
        if (cards.size() > 1) {
            board.card2 = cards[1];
        }
        multi_cards.push_back(board);
    }
    multi_winners.clear();
    for (int i = 0; i < msg.count("multi_winners"); ++i) {
        multi_winners.push_back(
            deskprops::ints(msg.getMessage("multi_winners", MessageReader::at(i)), "winners"));
    }
}

// `op_uin` must already come from this push, because it names the one known user who takes the new
// values during a settlement. Both callers copy the desk fields first for that reason.
void Desk::takeSeatedKeepingSettled(const Reader& msg, std::span<const std::string_view> fields,
                                    bool settling) {
    _currentList.clear();
    for (int i = 0; i < msg.count("users"); ++i) {
        const Reader entry = msg.getMessage("users", MessageReader::at(i));
        const auto uin = entry.getInt("uin");
        const auto found = uin ? _user.find(*uin) : _user.end();
        // A copy, not a reference: the calls below overwrite the same record, and the values shown
        // on screen would be lost.
        const std::optional<DeskUser> before =
            found != _user.end() ? std::optional<DeskUser>(found->second) : std::nullopt;
        DeskUser* rec = takeRecord(entry);
        if (!rec) {
            continue;
        }
        deskprops::copyNames(*rec, entry, deskfields::user(), fields);
        rec->multi_cards.clear();
        // With `op_uin` 9 during a settlement, a known user 7 keeps what is shown, while user 9
        // and a user 11 seen for the first time take their cards from the message.
        if (settling && before && rec->uin != op_uin) {
            keepSettled(*rec, *before);
        } else {
            rec->cards = deskprops::ints(entry, "cards");
        }
        appendSeated(*rec->uin);
    }
}

void Desk::updateCacheBySitDown(const Reader& msg) {
    const bool settling = isGameOverAndDelaySettling();
    copyDesk(msg, {"roomid", "op_uin", "next_uin", "player_op_past_time", "settle_status"});
    takeSeatedKeepingSettled(msg, deskfields::kSitDownUserFields, settling);
    // `status` is the desk's standing value, as this push copies none, whereas `op_uin` is already
    // the user who has just sat down.
    if (status.value_or(0) == 1 || isOwn(op_uin)) {
        updatePlayInfo(msg);
    }
    if (!settling) {
        takePots(msg);
    }
}

void Desk::updateCacheByStandUp(const Reader& msg) {
    const bool settling = isGameOverAndDelaySettling();
    if (status.value_or(0) != 0) {
        takePots(msg);
    }
    // `total_chips` is in the copy list below and would be replaced, or emptied if the message
    // lacks it. If 450 is on screen during a settlement and the push says 0, the desk goes back to
    // 450; otherwise it takes the 0.
    const OptInt totalBefore = total_chips;
    copyDesk(msg, {"deskid", "roomid", "dealer", "dealer_seatid", "op_uin", "next_uin", "total_chips",
                   "player_op_past_time", "settle_status"});
    if (settling) {
        total_chips = totalBefore;
    }
    takeSeatedKeepingSettled(msg, deskfields::kStartUserFields, settling);
    if (status.value_or(0) == 1 || isOwn(op_uin)) {
        updatePlayInfo(msg);
    }
}

// Stores `op_user` even when the message names no uin, so it then no longer describes the previous
// action. Without `withCallTime` the seated record keeps its earlier `call_time_using`.
void Desk::takeOpUser(const Reader& msg, bool withCallTime) {
    const Reader op = msg.getMessage("op_user");
    DeskOpUser who{op.getInt("uin"), op.getInt("gold"), op.getInt("chips"), op.getInt("status"),
                   withCallTime ? op.getInt("call_time_using") : std::nullopt};
    op_user = who;
    if (!who.uin) {
        loge("a fold or exit without its user", TAG);
        return;
    }
    if (DeskUser* rec = getUserByUin(who.uin)) {
        rec->uin = who.uin;
        rec->gold = who.gold;
        rec->chips = who.chips;
        rec->status = who.status;
        if (withCallTime) {
            rec->call_time_using = who.call_time_using;
        }
    } else {
        loge("user " + std::to_string(*who.uin) + " is not seated: its record is dropped", TAG);
        // Only an unseated uin gets here, so `_currentList` needs no change. Pointers to the
        // dropped record become invalid.
        _user.erase(*who.uin);
    }
}

void Desk::updateCacheByGiveUp(const Reader& msg) {
    updatePlayInfo(msg);
    copyDesk(msg, {"deskid", "op_uin", "next_uin", "total_chips", "roomid"});
    takeOpUser(msg, true);
}

// Leaves the seated list as it is; `removeExitUser` takes the uin out. That call has to come after
// this one, since `takeOpUser` drops the record of a user who is no longer seated.
void Desk::updateUserByExit(const Reader& msg) {
    const bool settling = isGameOverAndDelaySettling();
    if (!settling) {
        takePots(msg);
    }
    takeOpUser(msg, false);
    if (status.value_or(0) == 1) {
        updatePlayInfo(msg);
    }
    const OptInt totalBefore = total_chips;
    copyDesk(msg, {"deskid", "dealer", "dealer_seatid", "next_uin", "total_chips", "player_op_past_time",
                   "roomid", "prompt", "settle_status"});
    if (settling) {
        total_chips = totalBefore;
    }
}

void Desk::updateCacheByBet(const Reader& msg) {
    copyDesk(msg, {"total_chips", "next_uin", "deskid", "roomid"});
    const Reader op = msg.getMessage("op_user");
    // Makes a record for an unknown uin but does not seat it, so such a user does not appear in
    // `getUserList`.
    if (DeskUser* rec = takeRecord(op)) {
        deskprops::copy(
            *rec, op, deskfields::user(),
            {"uin", "gold", "chips", "round_chips", "bet_chips", "status", "bet_type", "call_time_using"});
    }
    updatePlayInfo(msg);
}

// Ends the seating only; the record stays in `_user`, where the winner lists can still find it. A
// uin that is not seated changes nothing.
void Desk::removeExitUser(int64_t uin) {
    _currentList.erase(std::remove(_currentList.begin(), _currentList.end(), uin), _currentList.end());
}

// Returns copies, so the result stays usable after a record is dropped. For uins 7 and 9 with 9
// unknown, it holds the record of 7 and then an empty entry.
std::vector<std::optional<DeskUser>>
Desk::getWinnerList(const std::optional<std::vector<int64_t>>& uins) const {
    std::vector<std::optional<DeskUser>> out;
    for (const int64_t uin : uins ? *uins : _winners) {
        const auto it = _user.find(uin);
        out.push_back(it == _user.end() ? std::nullopt : std::optional<DeskUser>(it->second));
    }
    return out;
}

std::vector<std::vector<std::optional<DeskUser>>> Desk::getMultiWinnerList() const {
    std::vector<std::vector<std::optional<DeskUser>>> out;
    for (const auto& board : multi_winners) {
        // A board without winners gives an empty inner list, because an empty list that is passed
        // in does not fall back to `_winners`.
        out.push_back(getWinnerList(board));
    }
    return out;
}
