// Desk: the insurance pool that one player of the desk may run as its insurer. The desk answers the
// pool's record, makes a player with at least 5000 big blinds of gold the insurer with an investment
// within the pool's bounds, and lets the insurer top the pool up to a new total; gold moves only
// between the insurer's account and the pool, and the pool goes back to the account when the insurer
// leaves the desk. The desk checks everything the pool's panels check (they are the client's only
// guard otherwise), and the top-up the panel warns about and still sends is refused. No purchase is
// offered from the pool: nothing asks for one.
#include "server/desk/Desk.h"

#include "server/desk/ErrorCode.h"

namespace srv {

namespace {

using nlohmann::json;

} // namespace

PoolBounds Desk::poolBounds() const {
    return {kPoolMinBlinds * options_.bigBlind, kPoolMaxBlinds * options_.bigBlind};
}

nlohmann::json Desk::poolRecord() const {
    const PoolBounds b = poolBounds();
    json record = {{"uin", 0},
                   {"nick", ""},
                   {"portrait", ""},
                   {"pool_gold", 0},
                   {"invest_gold", 0},
                   {"revenue_gold", 0},
                   {"min_buy_gold", b.minGold},
                   {"max_buy_gold", b.maxGold},
                   {"auto_supply", 0}};
    if (pool_) {
        const Member* m = member(pool_->uin);
        record["uin"] = pool_->uin;
        record["nick"] = m ? m->profile.nick : "";
        record["portrait"] = m ? m->profile.portrait : "";
        record["pool_gold"] = pool_->gold;
        record["invest_gold"] = pool_->invested;
        record["auto_supply"] = pool_->autoSupply ? 1 : 0;
    }
    return record;
}

int Desk::insurancePool(std::int64_t uin, nlohmann::json& answer) const {
    if (!member(uin)) {
        return kErrNotAtDesk;
    }
    answer = poolRecord();
    return kOk;
}

int Desk::sellInsurance(std::int64_t uin, std::int64_t investGold, bool autoSupply, nlohmann::json& answer) {
    const Member* m = member(uin);
    if (!m) {
        return kErrNotAtDesk;
    }
    if (!options_.insurance) {
        return kErrNoPool;
    }
    if (pool_) {
        return kErrPoolTaken;
    }
    if (m->profile.bot || !InsurancePool::mayInsure(host_.gold(uin), options_.bigBlind)) {
        return kErrPoolGoldGate;
    }
    if (!InsurancePool::investFits(investGold, poolBounds())) {
        return kErrPoolRange;
    }
    if (!host_.takeGold(uin, investGold)) {
        return kErrNotEnoughGold;
    }
    pool_ = PoolRun{uin, investGold, investGold, autoSupply};
    answer = {{"uin", uin},
              {"pool_gold", pool_->gold},
              {"invest_gold", pool_->invested},
              {"auto_supply", autoSupply ? 1 : 0}};
    return kOk;
}

int Desk::supplyInsurance(std::int64_t uin, std::int64_t supplyGold, bool autoSupply,
                          nlohmann::json& answer) {
    if (!member(uin)) {
        return kErrNotAtDesk;
    }
    if (!pool_ || pool_->uin != uin) {
        return kErrNotInsurer;
    }
    const auto added = InsurancePool::topUp(supplyGold, pool_->gold, poolBounds());
    if (!added) {
        return kErrPoolRange;
    }
    if (*added > 0 && !host_.takeGold(uin, *added)) {
        return kErrNotEnoughGold;
    }
    pool_->gold += *added;
    pool_->invested += *added;
    pool_->autoSupply = autoSupply;
    answer = {{"uin", uin}, {"pool_gold", pool_->gold}, {"auto_supply", autoSupply ? 1 : 0}};
    return kOk;
}

void Desk::closePool(std::int64_t uin) {
    if (pool_ && pool_->uin == uin) {
        host_.giveGold(uin, pool_->gold);
        pool_.reset();
    }
}

} // namespace srv
