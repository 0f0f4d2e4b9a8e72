// InsuranceAmounts: the amounts of an insurance purchase as the leader's panel and every watch copy
// compute them, as pure state over the order's terms (no engine, no model): the odds by number of
// outs from the configured sheet, the opening cap and the cap of the current choice, the premium that
// follows the slider fraction (whole hundred-millionths; whole steps at a cap of 10 or less), the
// payout, the break-even and equal-profit amounts and the system refund for the outs left out. Every
// rounding is exact (InsuranceMath), so the panel proposes what the server computes.
//
// Life: open() once with the order's terms (every out chosen, fraction 0, so the premium starts at the
// minimum); then choose() whenever the chosen outs change (the fraction is kept and the premium
// recomputed under the new cap), setFraction() while the slider moves, release() when it is let go
// (the fraction snaps to the step of the premium shown when the cap is 10 or less), chooseAmount() for
// the break-even and equal-profit buttons. Break-even and equal-profit keep their last values while no
// out is chosen; before the first computation they are the order's seeds.
//
// Without an odds sheet every count has no odds: nothing can be bought (locked()) and every amount is
// 0. Server values are untrusted: a negative pot, stake or premium bound counts as 0 (logged once).
// Pure values; any thread.
#pragma once

#include "res/config/InsuranceMath.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct InsuranceSheetRow;

class InsuranceAmounts {
public:
    static constexpr const char* TAG = "InsuranceAmounts";

    struct Terms {
        int64_t pot = 0;   // P: the last entry of pot_chips_list
        int64_t stake = 0; // B: bet_chips
        int64_t minBuy = 0;
        int64_t maxBuy = 0;
        int64_t breakEvenSeed = 0;   // baoben_buy_gold
        int64_t equalProfitSeed = 0; // dengli_buy_gold
        int boardSize = 0;           // 3 flop, 4 turn
        std::size_t outs = 0;        // N
        bool buyAllOuts = false;
        bool hasSheet = true;                  // the configuration holds an odds sheet
        std::vector<InsuranceMath::Odds> odds; // O(k) for k = 0..N, and O(20+) beyond when needed
    };

    // The terms of the current order with the odds of the sheet rows (an empty sheet: none).
    static Terms terms(int64_t pot, int64_t stake, int64_t minBuy, int64_t maxBuy, int64_t breakEvenSeed,
                       int64_t equalProfitSeed, int boardSize, std::size_t outs, bool buyAllOuts,
                       const std::vector<InsuranceSheetRow>& sheet);

    // Odds as the labels write them: rounded to one decimal place, whole when that is whole (3.0 -> "3",
    // 1.75 -> "1.8"); `fractional` tells which.
    static std::string oddsText(InsuranceMath::Odds odds, bool* fractional = nullptr);

    void open(Terms terms);
    void choose(std::size_t chosen);
    // The fraction as whole hundred-millionths.
    void setFraction(int64_t units);
    void release();
    void chooseAmount(int64_t amount);

    // The purchase request's fields (CMD_BUY_INSURANCE) for the chosen cards.
    nlohmann::json purchase(const std::string& orderId, bool buy, const std::vector<int>& chosenCards) const;

    // --- state ---
    const Terms& inputs() const { return in_; }
    int64_t FULLPOTS() const { return in_.pot; }
    int64_t coin_TouRu() const { return in_.stake; }
    int64_t carryMin() const { return in_.minBuy; }
    std::size_t totalOutsNums() const { return in_.outs; }
    int64_t maxValue() const { return maxValue_; }
    int64_t carryMax() const { return carryMax_; }
    int64_t carryOff() const { return carryMax_ - in_.minBuy; }
    // The slider fraction in hundred-millionths (its eight decimal places), as the live choice carries it.
    int64_t m_percent() const { return fraction_; }
    double percent() const { return static_cast<double>(fraction_) * 100 / InsuranceMath::kFractionUnits; }
    int64_t chipSelected() const { return premium_; }
    int64_t payout() const { return payout_; }
    int64_t coin_BaoBen() const { return breakEven_; }
    int64_t coin_DengLi() const { return equalProfit_; }
    int64_t autoBuy() const { return refund_; }
    std::size_t outsNum() const { return chosen_; }
    std::size_t unchosen() const { return in_.outs - chosen_; }
    InsuranceMath::Odds oddsNum() const { return oddsOf(chosen_); }
    InsuranceMath::Odds totalOdds() const { return oddsOf(in_.outs); }
    InsuranceMath::Odds unchosenOdds() const { return oddsOf(unchosen()); }
    // Nothing can be bought: no sheet, no out chosen, or no odds for the choice.
    bool locked() const { return !in_.hasSheet || chosen_ == 0 || !oddsNum().positive(); }

private:
    InsuranceMath::Odds oddsOf(std::size_t k) const;
    InsuranceMath::Terms math() const;
    void follow(); // payout, break-even, equal profit, refund from the premium in force

    Terms in_;
    int64_t maxValue_ = 0;
    int64_t carryMax_ = 0;
    int64_t fraction_ = 0;
    int64_t premium_ = 0;
    int64_t payout_ = 0;
    int64_t breakEven_ = 0;
    int64_t equalProfit_ = 0;
    int64_t refund_ = 0;
    std::size_t chosen_ = 0;
};
