/*
 * Turns an order's terms and the player's choice into premium, payout and refund. Each change of
 * choice, fraction or amount first settles the cap and premium, then goes through follow, which
 * derives the remaining amounts. The order matters: the odds depend on chosen_, the cap on the
 * odds, and the premium on the cap.
 */
#include "modules/riskcontrol/InsuranceAmounts.h"

#include "cache/Config.h"
#include "framework/log/Log.h"

#include <algorithm>

namespace {

int64_t notNegative(int64_t v, const char* what) {
    if (v >= 0) {
        return v;
    }
    logw(std::string("order ") + what + " " + std::to_string(v) + " counts as 0", InsuranceAmounts::TAG);
    return 0;
}

} // namespace

InsuranceAmounts::Terms InsuranceAmounts::terms(int64_t pot, int64_t stake, int64_t minBuy, int64_t maxBuy,
                                                int64_t breakEvenSeed, int64_t equalProfitSeed, int boardSize,
                                                std::size_t outs, bool buyAllOuts,
                                                const std::vector<InsuranceSheetRow>& sheet) {
    Terms t;
    t.pot = notNegative(pot, "pot");
    t.stake = notNegative(stake, "stake");
    t.minBuy = notNegative(minBuy, "smallest premium");
    t.maxBuy = notNegative(maxBuy, "largest premium");
    t.breakEvenSeed = notNegative(breakEvenSeed, "break-even amount");
    t.equalProfitSeed = notNegative(equalProfitSeed, "equal-profit amount");
    t.boardSize = boardSize;
    t.outs = outs;
    t.buyAllOuts = buyAllOuts;
    t.hasSheet = !sheet.empty();
    t.odds.reserve(outs + 1);
    // Runs to outs inclusive, so the index is the number of outs: 4 outs give five entries, 0 to
    // 4. A count the sheet lacks gets default odds and keeps the later entries in place.
    for (std::size_t k = 0; k <= outs; ++k) {
        t.odds.push_back(
            InsuranceMath::lookupOdds(sheet, static_cast<int64_t>(k)).value_or(InsuranceMath::Odds{}));
    }
    return t;
}

InsuranceMath::Odds InsuranceAmounts::oddsOf(std::size_t k) const {
    return k < in_.odds.size() ? in_.odds[k] : InsuranceMath::Odds{};
}

InsuranceMath::Terms InsuranceAmounts::math() const {
    return {in_.pot, in_.minBuy, in_.maxBuy, in_.boardSize, totalOdds()};
}

void InsuranceAmounts::open(Terms terms) {
    in_ = std::move(terms);
    // Has to be set before oddsNum() is read below, because that looks up the odds of chosen_.
    chosen_ = in_.outs;
    breakEven_ = in_.breakEvenSeed;
    equalProfit_ = in_.equalProfitSeed;
    maxValue_ = math().openingCap();
    carryMax_ = math().cap(oddsNum());
    setFraction(0);
}

void InsuranceAmounts::choose(std::size_t chosen) {
    // Clamping also keeps unchosen() from wrapping around, as it subtracts unsigned numbers.
    chosen_ = std::min(chosen, in_.outs);
    // Without a choice or odds there is no cap to compute, so the opening cap stands in.
    carryMax_ = chosen_ == 0 || !oddsNum().positive() ? maxValue_ : math().cap(oddsNum());
    setFraction(fraction_);
}

void InsuranceAmounts::setFraction(int64_t units) {
    // With no room between minimum and cap the slider has only one position.
    fraction_ = carryOff() == 0 ? 0 : std::clamp<int64_t>(units, 0, InsuranceMath::kFractionUnits);
    premium_ = in_.hasSheet ? math().premium(fraction_, carryMax_) : 0;
    follow();
}

void InsuranceAmounts::release() {
    if (carryMax_ <= InsuranceMath::kWholeStepCap) {
        // Goes back from the premium shown to its fraction, so that the knob rests on the step the
        // player sees.
        setFraction(math().wholeStepFraction(premium_, carryMax_));
    }
}

void InsuranceAmounts::chooseAmount(int64_t amount) {
    fraction_ = math().amountFraction(amount, carryMax_);
    // Taken from the amount itself, not from the fraction just computed, so the fraction's
    // rounding does not enter the premium.
    premium_ = in_.hasSheet ? math().held(amount, carryMax_) : 0;
    follow();
}

void InsuranceAmounts::follow() {
    const InsuranceMath::Odds odds = oddsNum();
    payout_ = chosen_ == 0 ? 0 : InsuranceMath::payout(premium_, odds);
    // An empty result leaves the previous amount standing, at first the order's seed.
    if (const auto b = math().breakEven(in_.stake, odds, carryMax_)) {
        breakEven_ = *b;
    }
    if (const auto e = math().equalProfit(odds, carryMax_)) {
        equalProfit_ = *e;
    }
    refund_ =
        InsuranceMath::refund(premium_, static_cast<int64_t>(unchosen()), unchosenOdds(), in_.buyAllOuts);
}

nlohmann::json InsuranceAmounts::purchase(const std::string& orderId, bool buy,
                                          const std::vector<int>& chosenCards) const {
    // A purchase with no card, premium or payout is sent as not bought, even when buy is true. The
    // amounts are filled in either way.
    const bool bought = buy && !chosenCards.empty() && chosen_ > 0 && premium_ > 0 && payout_ > 0;
    return {{"order_id", orderId},      {"order_gold", premium_},   {"claim_gold", payout_},
            {"bought", bought ? 1 : 0}, {"buy_cards", chosenCards}, {"system_back", refund_}};
}

std::string InsuranceAmounts::oddsText(InsuranceMath::Odds odds, bool* fractional) {
    constexpr int64_t tenth = InsuranceMath::kOddsScale / 10;
    // Adding half a tenth before dividing rounds half up: 1.75 becomes 18 tenths, "1.8", and 2.96
    // becomes 30 tenths, "3".
    const int64_t tenths = (std::max<int64_t>(0, odds.micros) + tenth / 2) / tenth;
    const bool part = tenths % 10 != 0;
    if (fractional) {
        *fractional = part;
    }
    return part ? std::to_string(tenths / 10) + "." + std::to_string(tenths % 10)
                : std::to_string(tenths / 10);
}
