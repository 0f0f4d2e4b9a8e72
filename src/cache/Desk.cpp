/*
 * Copies table messages into the desk model: plain fields by name through deskprops::copy, lists
 * and nested records by hand. updateCacheByInput takes the broadest message and calls the narrower
 * updates for play info, pots and buy-in limits along the way. Player records sit in _user under
 * their uin, while _currentList names those listed in the latest such message. How much of the old
 * state survives depends on whether the message concerns the own player and whether the desk was
 * still settling. The model reaches the stores through hooks registered during static
 * initialisation.
 */
#include "cache/Desk.h"

#include "cache/Cache.h"
#include "cache/DeskFields.h"
#include "framework/log/Log.h"

#include <algorithm>

using native::pb::MessageReader;

void Desk::install() {
    Cache::setDeskHooks({[] { return std::make_shared<Desk>(); }, [](Desk& desk) { desk.remove(); }});
}

namespace {
// The stores make the desk model through these hooks from their first reset on; this file is linked
// whenever anything uses the model.
const bool installed = (Desk::install(), true);
} // namespace

std::optional<int64_t> Desk::myUin() {
    const auto& user = Cache::instance().user;
    return user ? user->uin() : std::nullopt;
}

// Both uins must be known: two absent values do not count as the same player.
bool Desk::isOwn(const OptInt& uin) const {
    const auto me = myUin();
    return uin && me && *uin == *me;
}

void Desk::copyDesk(const Reader& msg, std::initializer_list<std::string_view> names) {
    deskprops::copy(*this, msg, deskfields::desk(), names);
}

// Creates the record for a new uin and returns the existing one otherwise, so fields the caller
// does not copy keep their earlier values.
DeskUser* Desk::takeRecord(const Reader& entry) {
    const auto uin = entry.getInt("uin");
    if (!uin) {
        loge("a user entry without uin is skipped", TAG);
        return nullptr;
    }
    return &_user[*uin];
}

// Keeps each uin once, in order of first appearance.
void Desk::appendSeated(int64_t uin) {
    if (std::find(_currentList.begin(), _currentList.end(), uin) == _currentList.end()) {
        _currentList.push_back(uin);
    }
}

// Puts back what the field copy has just overwritten. The second argument must be a separate copy,
// because clearing multi_cards would otherwise empty the source of the loop. Of each board only
// max_cards_formation is carried over.
void Desk::keepSettled(DeskUser& rec, const DeskUser& before) {
    rec.status = before.status;
    rec.chips = before.chips;
    rec.round_chips = before.round_chips;
    rec.cards = before.cards;
    rec.multi_cards.clear();
    for (const auto& board : before.multi_cards) {
        rec.multi_cards.push_back({{}, board.max_cards_formation});
    }
}

void Desk::updateCacheByInput(const Reader& msg) {
    const bool own = isOwn(msg.getInt("op_uin"));
    // Read before copyDesk writes status and settle_status from the message, so the answer
    // describes the desk as it stood until now.
    const bool settling = isGameOverAndDelaySettling();
    _currentList.clear();
    copyDesk(msg, {"roomid",
                   "op_uin",
                   "status",
                   "dealer",
                   "dealer_seatid",
                   "player_op_past_time",
                   "deskid",
                   "next_uin",
                   "total_chips",
                   "is_call_time",
                   "call_time",
                   "insurance",
                   "need_buyin_authority",
                   "need_enter_authority",
                   "need_protocolpool",
                   "need_multiplecard",
                   "previous_bet",
                   "reverse_show_cards_order",
                   "settle_status",
                   "immediate_effect"});
    for (int i = 0; i < msg.count("users"); ++i) {
        const Reader entry = msg.getMessage("users", MessageReader::at(i));
        const auto found = entry.getInt("uin") ? _user.find(*entry.getInt("uin")) : _user.end();
        // A copy taken before takeRecord and the field copy change the record. It stays empty for
        // a player not known before, who then has nothing to keep.
        const std::optional<DeskUser> before =
            found != _user.end() ? std::optional<DeskUser>(found->second) : std::nullopt;
        DeskUser* rec = takeRecord(entry);
        if (!rec) {
            continue;
        }
        deskprops::copy(*rec, entry, deskfields::user(), deskfields::kEnterUserFields);
        // By now op_uin is the message's. Say it is 7, not the own player, and the desk is
        // settling: known player 5 keeps status, chips and cards, while player 7 and any newcomer
        // take the message's values.
        const bool kept = !own && settling && before && rec->uin != op_uin;
        if (kept) {
            keepSettled(*rec, *before);
        } else {
            rec->cards = deskprops::ints(entry, "cards");
            rec->multi_cards.clear();
        }
        // The dereference needs uin to be among the fields copied above; takeRecord has already
        // turned away entries without one.
        appendSeated(*rec->uin);
    }
    _share_cards = deskprops::ints(msg, "share_cards");
    not_over_multi_cards.clear();
    if (status.value_or(0) == 1 || own) {
        updatePlayInfo(msg);
    }
    // Another player's entry during settling leaves the pots alone, in line with the records kept
    // above; the own entry replaces them.
    if (own || !settling) {
        updateTotalChipsDetails(msg);
    }
    updateCustomizeInfo(msg.getMessage("cm_data"));
    total_buyin_chips = msg.getInt("total_buyin_chips").value_or(0);
    copyDesk(msg, {"invite_code", "round_id", "must_straddle"});
    defaultTime = msg.getInt("op_time").value_or(kDefaultTime);
    group_id = msg.getInt("group_id").value_or(0);
    copyDesk(msg, {"group_name", "carry_min_multi", "carry_max_multi"});
    // Must follow the copies of roomid and both multipliers, or the limits would be worked out
    // from the values of the previous message.
    computeCarryLimits();
    copyDesk(msg, {"seat_limit"});
    setIsGamingRealy(status.value_or(0) == 1);
    // For another player's entry these fields keep their earlier values.
    if (own) {
        copyDesk(msg, {"confirm_fold_flag", "action_code", "total_call_time"});
        desk_chips = msg.getInt("desk_chips").value_or(0);
        op_active = msg.getInt("op_active").value_or(0);
    }
}

// Derives the buy-in limits from the room's carry_min as the unit. With a unit of 200 and
// multipliers 2 and 5, carry_min becomes 400, carry_max 1000 and carry_limit 200. If either factor
// is absent, the product is absent too, not 0.
void Desk::computeCarryLimits() {
    const auto& config = Cache::instance().Config;
    const RoomInfo* room = config && roomid ? config->getRoom(*roomid) : nullptr;
    if (!room) {
        // The buy-in limits cannot be known without the room: they stay absent.
        carry_min.reset();
        carry_max.reset();
        carry_limit.reset();
        logw("room " + (roomid ? std::to_string(*roomid) : std::string("(none)")) +
                 " is not in the configured room list: no buy-in limits",
             TAG);
        return;
    }
    const auto times = [](const OptInt& a, const OptInt& b) -> OptInt {
        return a && b ? OptInt(*a * *b) : std::nullopt;
    };
    carry_min = times(room->carry_min, carry_min_multi);
    carry_max = times(room->carry_min, carry_max_multi);
    carry_limit = room->carry_min;
}

void Desk::updateByShareCards(const Reader& msg) {
    copyDesk(msg, {"next_uin", "deskid", "roomid", "reverse_show_cards_order", "risk_result_turn_round",
                   "risk_result_river_round"});
    _share_cards = deskprops::ints(msg, "share_cards");
}

// Old pots are dropped first, so the list holds just this message's pots in message order. The
// field name is a parameter because the list may sit under different names.
void Desk::updateTotalChipsDetails(const Reader& msg, std::string_view field) {
    total_chips_detail.clear();
    for (int i = 0; i < msg.count(field); ++i) {
        const Reader pot = msg.getMessage(field, MessageReader::at(i));
        total_chips_detail.push_back({pot.getInt("chips"), deskprops::ints(pot, "users")});
    }
}

// Drops the formations of all players, then files each entry by uin and by number of open cards. A
// pair of share_cards_num 3 and cards_formation 2 for the own uin makes getSelfCardTypeByKey(3)
// return 2.
void Desk::updateCardsFormation(const Reader& msg, std::string_view field) {
    cardsFormation.clear();
    for (int i = 0; i < msg.count(field); ++i) {
        const Reader entry = msg.getMessage(field, MessageReader::at(i));
        const auto uin = entry.getInt("uin");
        if (!uin) {
            continue;
        }
        auto& byCount = cardsFormation[*uin];
        // Matters when a uin appears twice in one message: the later entry replaces the earlier
        // one instead of merging with it.
        byCount.clear();
        for (int k = 0; k < entry.count("formations"); ++k) {
            const Reader f = entry.getMessage("formations", MessageReader::at(k));
            byCount[f.getInt("share_cards_num").value_or(0)] = f.getInt("cards_formation");
        }
    }
}

// Gives nothing when the own uin is unknown, the player has no entry, the card count is not
// listed, or it was listed without a formation.
std::optional<int64_t> Desk::getSelfCardTypeByKey(int64_t openCards) const {
    const auto me = myUin();
    if (!me) {
        return std::nullopt;
    }
    const auto user = cardsFormation.find(*me);
    if (user == cardsFormation.end()) {
        return std::nullopt;
    }
    const auto type = user->second.find(openCards);
    return type == user->second.end() ? std::nullopt : type->second;
}

void Desk::updatePlayInfo(const Reader& msg) {
    const Reader info = msg.getMessage("play_info");
    // A message without play_info leaves the earlier play info untouched.
    if (!info.valid()) {
        return;
    }
    deskprops::ints(info, "cards", play_info.cards);
    deskprops::copy(play_info, info, deskfields::playInfo(),
                    {"max_cards_formation", "min_bet", "max_bet", "dft_improve_bet", "round_bet_chips",
                     "show_cards", "chips", "round_chips", "status", "occupy_time", "occupy_status",
                     "call_time_using", "call_time_count", "openid"});
}
