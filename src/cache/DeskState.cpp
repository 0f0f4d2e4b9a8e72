/*
 * Answers who is at the desk and refills the desk model's sub-records from decoded messages.
 * `_user` keeps records by uin and `_currentList` gives the uins now listed, in order; lookups
 * differ in whether they need both or the record alone. The owner, straddle, claim and insurance
 * updates build their data anew from one message, so an absent field ends up empty instead of
 * keeping an older value. The round id list is the exception and only grows.
 */
#include "cache/Desk.h"
#include "cache/DeskFields.h"
#include "res/config/GameStatus.h"

#include <algorithm>
#include <utility>

using native::pb::MessageReader;

// Follows the order of `_currentList`. A listed uin without a record is skipped, so the result can
// be shorter than the list. The pointers aim into `_user` and hold only while those records stay
// there.
std::vector<const DeskUser*> Desk::getUserList() const {
    std::vector<const DeskUser*> out;
    for (const int64_t uin : _currentList) {
        const auto it = _user.find(uin);
        if (it != _user.end()) {
            out.push_back(&it->second);
        }
    }
    return out;
}

// The mutable forms are the const ones on the controller's own model.
std::vector<DeskUser*> Desk::getUserList() {
    std::vector<DeskUser*> out;
    for (const DeskUser* rec : std::as_const(*this).getUserList()) {
        // Dropping const is legal here because the record belongs to this non-const object.
        out.push_back(const_cast<DeskUser*>(rec));
    }
    return out;
}

// Takes records straight from `_user`, so users outside `_currentList` are included and the order
// is the map's, not the list's.
std::vector<const DeskUser*> Desk::getAllUserList() const {
    std::vector<const DeskUser*> out;
    for (const auto& [uin, rec] : _user) {
        out.push_back(&rec);
    }
    return out;
}

std::vector<DeskUser*> Desk::getAllUserList() {
    std::vector<DeskUser*> out;
    for (auto& [uin, rec] : _user) {
        out.push_back(&rec);
    }
    return out;
}

// An empty uin counts as not listed.
bool Desk::_checkUserInList(std::optional<int64_t> uin) const {
    return uin && std::find(_currentList.begin(), _currentList.end(), *uin) != _currentList.end();
}

// Needs both the listing and the record: a uin with a record in `_user` but no place in
// `_currentList` gives null.
const DeskUser* Desk::getUserByUin(std::optional<int64_t> uin) const {
    return _checkUserInList(uin) ? getUserWithUinInAll(uin) : nullptr;
}

DeskUser* Desk::getUserByUin(std::optional<int64_t> uin) {
    return const_cast<DeskUser*>(std::as_const(*this).getUserByUin(uin));
}

// Ignores `_currentList`, so it also finds users who are known but not listed.
const DeskUser* Desk::getUserWithUinInAll(std::optional<int64_t> uin) const {
    if (!uin) {
        return nullptr;
    }
    const auto it = _user.find(*uin);
    return it == _user.end() ? nullptr : &it->second;
}

DeskUser* Desk::getUserWithUinInAll(std::optional<int64_t> uin) {
    return const_cast<DeskUser*>(std::as_const(*this).getUserWithUinInAll(uin));
}

// Both sides must be present. Comparing the two optionals directly would make an empty uin equal
// to an unknown owner.
bool Desk::getIsMasterByUin(std::optional<int64_t> uin) const {
    return uin && _customize_info.master_uin && *uin == *_customize_info.master_uin;
}

bool Desk::isPlayingGame(std::optional<int64_t> uin) const {
    const DeskUser* rec = getUserByUin(uin);
    // A listed user still does not count as playing when the user number is 1 or less, whatever
    // the status says.
    if (!rec || getUserNumber() <= 1) {
        return false;
    }
    const int64_t s = rec->status.value_or(0);
    return s == UserStatus::USER_STATE_INGAME || s == UserStatus::USER_STATE_ALLIN;
}

// With a seat_limit of 6 and a user number of 6, this is true for a uin outside the list and false
// for one already in it. An unknown limit gives false, and an empty uin counts as outside.
bool Desk::fullDeskCanNotSupply(std::optional<int64_t> uin) const {
    return seat_limit && getUserNumber() >= *seat_limit && !_checkUserInList(uin);
}

// Subtracts the round_chips of the listed users from total_chips, absent values counting as 0. A
// total of 500 with round chips of 100 and 50 gives 350.
int64_t Desk::getEnterTotal() const {
    int64_t total = total_chips.value_or(0);
    for (const int64_t uin : _currentList) {
        const auto it = _user.find(uin);
        if (it != _user.end()) {
            total -= it->second.round_chips.value_or(0);
        }
    }
    // Round chips above the total would give a negative number; 100 less 150 returns 0.
    return std::max<int64_t>(total, 0);
}

bool Desk::isRiskSettle() const {
    // An absent status is compared as -1, which keeps it apart from a received 0.
    const int64_t s = settle_status.value_or(-1);
    return s == SETTLE_STATUS::SETTLE_PROTOCOL_POOL || s == SETTLE_STATUS::SETTLE_MULTI_CARD;
}

// Changes listed users only; any other uin is ignored. Empty chips are stored as well, which makes
// the amount unknown.
void Desk::updateChipsByUin(std::optional<int64_t> uin, std::optional<int64_t> chips) {
    if (DeskUser* rec = getUserByUin(uin)) {
        rec->chips = chips;
    }
}

// Looks the player up in all records, so it works while the player is not in `_currentList`.
// Without a record desk_chips keeps its former value.
void Desk::updateMyDeskChips() {
    if (const DeskUser* rec = getUserWithUinInAll(myUin())) {
        desk_chips = rec->chips;
    }
}

void Desk::updateCustomizeInfo(const Reader& cmData) {
    // The copy leaves a member alone when its name is not in the table, so emptying first is what
    // clears such a member. If cmData has no master_uin, getIsMasterByUin answers false for
    // everyone afterwards.
    _customize_info = {};
    deskprops::copy(_customize_info, cmData, deskfields::customizeInfo(),
                    {"name", "must_spend", "last_time", "remain_time", "password", "master_uin",
                     "master_name", "begin_time", "is_paused"});
}

void Desk::updateMyStraddle(const Reader& straddle) {
    if (!straddle.valid()) {
        // No record at all stays distinct from a record whose fields are all empty.
        straddleMy.reset();
        return;
    }
    // The values are matched to members by position, in the order DeskStraddleMy declares them.
    // All four share one type, so a swapped pair would still compile.
    straddleMy = DeskStraddleMy{straddle.getInt("available"), straddle.getInt("reason"),
                                straddle.getInt("setting"), straddle.getInt("amount")};
}

// The caller names the repeated field to read. The old users go first, so a message with none
// leaves the list empty.
void Desk::updateStraddleUser(const Reader& msg, std::string_view field) {
    straddleUsers.clear();
    for (int i = 0; i < msg.count(field); ++i) {
        const Reader s = msg.getMessage(field, MessageReader::at(i));
        straddleUsers.push_back({s.getInt("uin"), s.getInt("available"), s.getInt("reason"),
                                 s.getInt("spent"), s.getInt("amount"), s.getInt("setting"),
                                 s.getInt("seat_id")});
    }
}

// Sets both flags together; an absent flag counts as false.
void Desk::setIsGamingRealy(std::optional<bool> flag) {
    isGamingRealy = flag.value_or(false);
    isGaming = isGamingRealy;
}

void Desk::updateClaimList(const Reader& msg) {
    claim_list.clear();
    for (int i = 0; i < msg.count("claim_list"); ++i) {
        const Reader c = msg.getMessage("claim_list", MessageReader::at(i));
        // Filled by position in the order of DeskClaim. The order id goes through deskprops::text
        // because the text getter must not be called on an invalid reader.
        claim_list.push_back({c.getInt("uin"), c.getInt("claim_gold"), deskprops::text(c, "order_id"),
                              c.getInt("withdraw"), c.getInt("deduct_gold"), c.getInt("insurance_round"),
                              c.getInt("pot_chips")});
    }
}

// Collects the offer in a local record and puts it in place at the end, after the ahead user's
// details have been added.
void Desk::updateRiskInfo(const Reader& msg) {
    DeskRiskNormalInfo r;
    r.order_id = deskprops::text(msg, "order_id");
    r.outs_probability = msg.getNumber("outs_probability");
    r.claim_odds = msg.getNumber("claim_odds");
    r.max_buy_gold = msg.getInt("max_buy_gold");
    r.dengli_buy_gold = msg.getInt("dengli_buy_gold");
    r.baoben_buy_gold = msg.getInt("baoben_buy_gold");
    r.min_buy_gold = msg.getInt("min_buy_gold");
    r.delay_time = msg.getInt("delay_time");
    r.pool_gold = msg.getInt("pool_gold");
    r.bet_chips = msg.getInt("bet_chips");
    r.buy_all_outs = msg.getInt("buy_all_outs");
    r.can_divide = msg.getInt("can_divide");
    r.can_multi_card = msg.getInt("can_multi_card");
    r.ahead_uid = msg.getInt("ahead_uid");
    r.delay_money = msg.getInt("delay_money");
    r.delay_left_count = msg.getInt("delay_left_count");
    r.divide_count = msg.getInt("divide_count");
    r.risk_type = msg.getInt("risk_type");
    r.resume_timer = msg.getInt("resume_timer");
    // A copy of the count just read, not a message field of its own: a delay_left_count of 3 gives
    // 3 here, and a later change to one leaves the other as it was.
    r.totalDelayTime = r.delay_left_count;
    r.pot_chips_list = deskprops::ints(msg, "pot_chips_list");
    r.outs_cards_list = deskprops::ints(msg, "outs_cards_list");
    for (int i = 0; i < msg.count("users"); ++i) {
        const Reader u = msg.getMessage("users", MessageReader::at(i));
        r.user.push_back({u.getInt("uin"), deskprops::text(u, "nick_name"), u.getInt("seatid"),
                          u.getInt("outs_num"), deskprops::text(u, "portrait"), u.getInt("sex"),
                          deskprops::ints(u, "cards")});
    }
    // The message names the ahead user by id only, so nick, portrait and sex are taken from the
    // user list just built. With ahead_uid 7 and users 3 and 7, the second supplies them. The
    // first match wins; with no match or no id the three stay empty.
    for (const auto& u : r.user) {
        if (u.uin && r.ahead_uid && *u.uin == *r.ahead_uid) {
            r.ahead_mynick = u.nick;
            r.ahead_portrait = u.portrait;
            r.ahead_sex = u.sex;
            break;
        }
    }
    riskNormalInfo = std::move(r);
}

// Filled by position, so the order here must stay that of DeskBuyInsuranceInfo; neighbouring
// whole-number fields could be swapped without a compile error.
void Desk::updateBuyInsuranceInfo(const Reader& msg) {
    buyInsuranceInfo = DeskBuyInsuranceInfo{msg.getInt("uin"),
                                            msg.getInt("order_gold"),
                                            msg.getInt("bought"),
                                            msg.getInt("has_next"),
                                            deskprops::text(msg, "order_id"),
                                            msg.getInt("finished"),
                                            msg.getInt("be_canceled"),
                                            msg.getInt("left_time"),
                                            msg.getInt("payout_money"),
                                            deskprops::ints(msg, "buy_cards")};
}

// Positional like the insurance records: a member added to DeskProtocolPollInfo needs its value at
// the same place here.
void Desk::updateProtocolPollInfo(const Reader& msg) {
    protocolPollInfo = DeskProtocolPollInfo{msg.getInt("type"),
                                            msg.getInt("divide_count"),
                                            msg.getInt("multicard_count"),
                                            msg.getInt("ahead_uin"),
                                            msg.getInt("timer"),
                                            msg.getInt("pool_gold"),
                                            deskprops::text(msg, "order_id"),
                                            msg.getInt("enable_confirm_multicard"),
                                            deskprops::ints(msg, "pot_gold")};
}

// Positional too, and the message's buy_cards lands in the member named cardlist.
void Desk::updateInsuranceActionInfo(const Reader& msg) {
    insuranceActionInfo = DeskInsuranceActionInfo{msg.getInt("uin"),
                                                  msg.getInt("order_gold"),
                                                  msg.getInt("bought"),
                                                  msg.getInt("has_next"),
                                                  deskprops::text(msg, "order_id"),
                                                  msg.getInt("finished"),
                                                  msg.getInt("be_canceled"),
                                                  msg.getInt("left_time"),
                                                  msg.getInt("payout_money"),
                                                  msg.getInt("type"),
                                                  msg.getInt("multicard_count"),
                                                  msg.getInt("divide_count"),
                                                  deskprops::ints(msg, "buy_cards"),
                                                  deskprops::ints(msg, "pot_gold")};
}

void Desk::updateQueryDeskInfo(const Reader& msg) {
    copyDesk(msg, {"need_buyin_authority", "need_enter_authority", "carry_min", "carry_max"});
    // The owner's information is replaced as a whole on this path, even when only the desk fields
    // are of interest.
    updateCustomizeInfo(msg.getMessage("cm_data"));
}

// Besides immediate_effect, the pause state itself arrives as is_paused inside cm_data and is
// stored by updateCustomizeInfo.
void Desk::updateWhenPauseGame(const Reader& msg) {
    copyDesk(msg, {"immediate_effect"});
    updateCustomizeInfo(msg.getMessage("cm_data"));
}

// Passes the same carry and authority names as updateQueryDeskInfo, plus the insurance,
// need_protocolpool and need_multiplecard settings.
void Desk::updateSettinDeskInfo(const Reader& msg) {
    copyDesk(msg, {"insurance", "carry_min", "carry_max", "need_protocolpool", "need_multiplecard",
                   "need_buyin_authority", "need_enter_authority"});
    updateCustomizeInfo(msg.getMessage("cm_data"));
}

// An invalid reply changes nothing, so a list never received stays absent, while a valid reply
// without ids leaves an empty list.
void Desk::updateRecordInDeskRoundID(const Reader& reply) {
    if (!reply.valid()) {
        return;
    }
    if (!recordRoundID) {
        recordRoundID.emplace();
    }
    const auto ids = deskprops::ints(reply, "round_id_list");
    const size_t n = recordRoundID->size();
    // A reply no longer than the kept list brings nothing new and never shortens it.
    if (n != 0 && n >= ids.size()) {
        return;
    }
    // Appends only the tail, taking the reply to begin with the rounds already kept, which are not
    // compared. With 3 kept and 5 received, indexes 3 and 4 are added as pages 4 and 5.
    for (size_t i = n; i < ids.size(); ++i) {
        recordRoundID->push_back({ids[i], static_cast<int64_t>(i + 1)});
    }
}
