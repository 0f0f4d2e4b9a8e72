/*
 * Holds the blind levels and the extra-time offers as constant tables, finds single entries by id
 * or type, and builds the client's configuration from the same tables. Since look-up and
 * configuration read the same rows, a changed room or offer reaches both at once. An id or type
 * that is not in its table gives nullopt, which the caller has to test. Nothing here changes after
 * it is built, so the calls may come in any order.
 */
#include "server/game/Rooms.h"

#include "server/desk/ErrorCode.h"
#include "server/desk/OddsSheet.h"
#include "server/poker/Hand.h"

#include <array>

namespace srv {

namespace {

// The values follow the field order of Room: id, small blind, big blind, buy-in unit, seats. Room
// 10009, for example, has blinds 50 and 100, a unit of 10000 and nine seats. The service rate and
// the gold prices are not given, so they keep the defaults in Room; reordering its fields would
// silently shift these numbers.
constexpr std::array kRooms = {
    Room{101, 5, 10, 1000, 9},         Room{10008, 100, 200, 20000, 9},    Room{10009, 50, 100, 10000, 9},
    Room{10010, 500, 1000, 100000, 9}, Room{10011, 1000, 2000, 200000, 6},
};

} // namespace

// The table is a local static, built on the first call, so the returned reference stays valid for
// the rest of the program's run.
const std::array<DelayOffer, 3>& Rooms::delayOffers() {
    // Each offer is type, hours, price in small blinds. In room 10009, with a small blind of 50,
    // type 3 adds one hour for 10 * 50 = 500 and type 4 two hours for 20 * 50 = 1000.
    static const std::array<DelayOffer, 3> offers = {DelayOffer{1, 0, 0}, DelayOffer{3, 1, 10},
                                                     DelayOffer{4, 2, 20}};
    return offers;
}

// Matches on the type and not on the position: type 3 is the second entry, and type 2 gives
// nullopt. The caller gets a copy.
std::optional<DelayOffer> Rooms::delayOffer(int type) {
    for (const DelayOffer& o : delayOffers()) {
        if (o.type == type) {
            return o;
        }
    }
    return std::nullopt;
}

// A linear search is enough for so few rooms. Ids must stay unique, as the first match wins.
std::optional<Room> Rooms::find(std::int64_t id) {
    for (const Room& r : kRooms) {
        if (r.id == id) {
            return r;
        }
    }
    return std::nullopt;
}

// Builds a new table on each call, one section after another, and joins them in the returned
// object. The key names are what the client reads, so renaming a field of Room must not rename its
// key.
nlohmann::json Rooms::configTable() {
    using nlohmann::json;
    // Made an array explicitly: a default json is null and would go out as null if no row were
    // added. The other lists below start the same way.
    json rooms = json::array();
    for (const Room& r : kRooms) {
        // Some values are worked out from the row. Room 10009 has carryMin 10000, so carry_limit
        // is 100000, and its big blind of 100 gives the bets 200, 300 and 500.
        rooms.push_back({{"id", r.id},
                         {"carry_min", r.carryMin},
                         {"carry_limit", r.carryMin * 10},
                         {"small_blind", r.smallBlind},
                         {"big_blind", r.bigBlind},
                         {"seat_limit", r.seatLimit},
                         {"enter_limit", 0},
                         {"group", 0},
                         {"must_spend", 0},
                         {"service_rate", r.serviceRate},
                         {"carry_chips", r.carryMin},
                         {"call_time_gold", r.callTimeGold},
                         {"show_rest_card_gold", r.showRestCardGold},
                         {"bets", json::array({r.bigBlind * 2, r.bigBlind * 3, r.bigBlind * 5})},
                         {"call_time_gold_list", r.callTimeGoldList}});
    }
    // Pairs each error code with the text sent for it. A code added to ErrorCode.h needs a row
    // here too, or error_list carries no text for it. The array takes its size from the rows, so
    // no count has to be kept.
    const std::pair<int, const char*> errors[] = {
        {kErrSignInRefused, "Sign-in refused, please try again later"},
        {kErrBadSign, "Sign-in check failed"},
        {kErrUnknownAccount, "Unknown account"},
        {kErrNotEnoughChips, "Not enough chips to sit down"},
        {kErrNotSignedIn, "Please sign in first"},
        {kErrBadBody, "The request could not be read"},
        {kErrUnknownCommand, "Unknown request"},
        {kErrDeskNotFound, "The desk does not exist"},
        {kErrNotAtDesk, "You are not at this desk"},
        {kErrRoomUnknown, "The room does not exist"},
        {kErrDeskLimit, "You have opened as many desks as one account may"},
        {kErrBuyInRange, "The buy-in is outside the desk's limits"},
        {kErrNotEnoughGold, "Not enough gold"},
        {kErrAlreadySeated, "You are already seated"},
        {kErrNotSeated, "You are not seated"},
        {kErrDeskFull, "The desk is full"},
        {kErrSeatTaken, "The seat is taken"},
        {kErrAwaitingApproval, "Your buy-in waits for the room owner's approval"},
        {kErrNoCallTime, "This desk has no time bank"},
        {kErrCallTimeUsedUp, "No more time can be bought in this hand"},
        {kErrCannotShow, "Those cards cannot be shown"},
        {kErrNoRecord, "That hand has no record"},
        {kErrNoStraddle, "This desk plays without a straddle"},
        {kErrOccupyDelayed, "Your seat will be kept once this hand is over"},
        {kErrOccupyNoChips, "Not enough chips to keep the seat"},
        {kErrNoHand, "No hand is running"},
        {kErrNotYourTurn, "It is not your turn"},
        {kErrBadAmount, "That bet is not allowed"},
        {kErrCannotCheck, "You cannot check now"},
        {kErrNotOwner, "Only the room owner can do that"},
        {kErrBadSettings, "These desk settings cannot be used"},
        {kErrOthersSeated, "The desk can be disbanded once nobody else is seated"},
        {kErrNoDeskClock, "This desk has no end: no time can be bought"},
        {kErrPhizNotSeated, "Emoticons are thrown between seated players"},
        {kErrBadPhiz, "That emoticon does not exist"},
        {kErrBadInviteList, "Those friends cannot be invited"},
        {kErrNoAllInOrder, "That all-in decision is over"},
        {kErrNotAllInLeader, "Only the player ahead decides"},
        {kErrAllInWayClosed, "That choice is not open now"},
        {kErrBadInsurance, "That insurance purchase is not allowed"},
        {kErrAllInTimeUsedUp, "No more time can be bought for this decision"},
        {kErrBadProposal, "That split or run count cannot be proposed"},
        {kErrProposalPending, "The proposal waits for an answer"},
        {kErrNoProposal, "That proposal is over"},
        {kErrNotOpponent, "Only the opponent answers the proposal"},
        {kErrPoolGoldGate, "Not enough gold to run the insurance pool"},
        {kErrPoolRange, "That amount is outside the pool's limits"},
        {kErrNotInsurer, "Only the insurer can top up the pool"},
        {kErrPoolTaken, "Somebody already runs the insurance pool"},
        {kErrNoPool, "This desk has no insurance pool"},
    };
    json errorList = json::array();
    for (const auto& [id, text] : errors) {
        errorList.push_back({{"id", id}, {"msg", text}});
    }
    json delays = json::array();
    // Type 1, with zero hours and a zero price, is listed along with the offers that can be
    // bought.
    for (const DelayOffer& o : delayOffers()) {
        delays.push_back(
            {{"delay_type", o.type}, {"delay_hours", o.hours}, {"multi_small_blind", o.multiSmallBlind}});
    }
    json sheets = json::array();
    // The rows keep the order of oddsSheet(), with only the number of outs and the odds taken from
    // each.
    for (const OddsRow& row : oddsSheet()) {
        sheets.push_back({{"outs_num", row.outs_num}, {"claim_odds", row.claim_odds}});
    }
    // The braces make an object because every element is a pair that starts with a string. The
    // plain number lists need json::array to stay arrays whatever they hold, and group goes out as
    // an empty array rather than null.
    return json{{"timestamp", 0},
                {"modules", 0},
                {"default_delay", 0},
                {"room", rooms},
                {"error_list", errorList},
                {"insurance_sheets", sheets},
                {"desk_delay_conf", delays},
                {"private_times", json::array({7200, 3600, 21600})},
                {"buyin_multiples", json::array({1, 2, 3})},
                {"group", json::array()}};
}

} // namespace srv
