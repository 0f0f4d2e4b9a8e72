// InsuranceMath: the arithmetic of an all-in insurance purchase, shared by the server that prices,
// checks and pays it and by the client panels that propose and mirror it. Every amount is whole chips;
// every rounding is done in exact integers, never on a double, so that both sides reach the same
// amount for the same inputs (a double takes ceil(100 x 1.1) to 111 and floor(990 / 1.1) to 899;
// here they are 110 and 900).
//
// Odds: the odds sheet sends claim odds as real numbers (0.5, 1.8, 30/7 ...). They are held as
// `Odds`, a whole number of millionths (30/7 becomes 4.285714), read once from the sheet's value;
// every formula below uses those millionths exactly.
//
// The slider fraction is held as whole hundred-millionths (`kFractionUnits` = 1): the eight decimal
// places the fraction keeps, and the number the leader's live choice carries in `order_gold`.
//
// Results that would pass the 64-bit range stop at its largest value. Header-only, no state; pure
// values, safe on any thread.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <optional>

namespace InsuranceMath {

inline constexpr int64_t kOddsScale = 1'000'000;
inline constexpr int64_t kFractionUnits = 100'000'000;
// From this many outs on, a count without a row of its own has the odds 1/2.
inline constexpr int64_t kManyOuts = 20;
// At or below this cap the premium moves in whole steps with its own rounding.
inline constexpr int64_t kWholeStepCap = 10;

namespace detail {
__extension__ typedef __int128 Wide;
inline constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
inline constexpr int64_t kMin = std::numeric_limits<int64_t>::min();

constexpr int64_t clamp64(Wide v) {
    return v > kMax ? kMax : v < kMin ? kMin : static_cast<int64_t>(v);
}
constexpr Wide floorDiv(Wide a, Wide b) {
    const Wide q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}
constexpr Wide ceilDiv(Wide a, Wide b) {
    const Wide q = a / b;
    return (a % b != 0 && ((a < 0) == (b < 0))) ? q + 1 : q;
}
} // namespace detail

// Claim odds in millionths; 0 means no odds (no out chosen, or a count the sheet leaves unpaid).
struct Odds {
    int64_t micros = 0;

    // The sheet's real number to the nearest millionth; not a number or not above 0 gives 0, and
    // anything above a billion stops there.
    static Odds fromDouble(double value) {
        if (!std::isfinite(value) || value <= 0) {
            return {};
        }
        return {static_cast<int64_t>(std::llround(std::min(value, 1e9) * kOddsScale))};
    }
    static constexpr Odds whole(int64_t times) { return {times * kOddsScale}; }
    constexpr bool positive() const { return micros > 0; }
    double value() const { return static_cast<double>(micros) / kOddsScale; }
    friend constexpr bool operator==(Odds, Odds) = default;
};

// The odds for a number of outs from the sheet's rows, in the sheet's order. Rows are any range of
// records with `outs_num` and `claim_odds` (plain or optional numbers). Nothing for an empty sheet;
// 0 for no outs or outs not above 0; the claim odds of the first row whose `outs_num` is the count;
// without such a row 1/2 from 20 outs on, else 0.
template <class Rows> std::optional<Odds> lookupOdds(const Rows& rows, std::optional<int64_t> outs) {
    if (std::begin(rows) == std::end(rows)) {
        return std::nullopt;
    }
    if (!outs || *outs <= 0) {
        return Odds{};
    }
    for (const auto& row : rows) {
        const std::optional<int64_t> rowOuts = row.outs_num;
        if (rowOuts == *outs) {
            const std::optional<double> odds = row.claim_odds;
            return Odds::fromDouble(odds.value_or(0.0));
        }
    }
    return *outs >= kManyOuts ? Odds{kOddsScale / 2} : Odds{};
}

// ceil(amount x odds): what a hit pays on a premium; 0 without odds.
constexpr int64_t payout(int64_t premium, Odds odds) {
    if (!odds.positive() || premium <= 0) {
        return 0;
    }
    return detail::clamp64(detail::ceilDiv(detail::Wide(premium) * odds.micros, kOddsScale));
}

// ceil(amount / odds): the premium whose payout gives back `amount` (the break-even of a stake, the
// refund that buys the unchosen outs back, the least turn premium that covers a flop premium).
// 0 without odds.
constexpr int64_t coverOf(int64_t amount, Odds odds) {
    if (!odds.positive()) {
        return 0;
    }
    return detail::clamp64(detail::ceilDiv(detail::Wide(amount) * kOddsScale, odds.micros));
}

// The system refund for the u unchosen outs at O(u): ceil(premium / O(u)); 0 when every out must be
// bought, when none is left out or when O(u) is 0.
constexpr int64_t refund(int64_t premium, int64_t unchosen, Odds unchosenOdds, bool buyAllOuts) {
    if (buyAllOuts || unchosen <= 0) {
        return 0;
    }
    return coverOf(premium, unchosenOdds);
}

// The amounts an order fixes for its insurance: the pot at stake P, the smallest and largest premium,
// the board size (3 flop, 4 turn) and the odds of all outs O(N).
struct Terms {
    int64_t pot = 0;
    int64_t minBuy = 0;
    int64_t maxBuy = 0;
    int boardSize = 0;
    Odds totalOdds;

    // floor(P / 3) on the flop; P - floor(min x O(N)) on the turn; none on any other board.
    constexpr std::optional<int64_t> streetBound() const {
        if (boardSize == 3) {
            return pot / 3;
        }
        if (boardSize == 4) {
            const detail::Wide cut = detail::floorDiv(detail::Wide(minBuy) * totalOdds.micros, kOddsScale);
            return detail::clamp64(detail::Wide(pot) - cut);
        }
        return std::nullopt;
    }

    // The cap with all outs chosen, fixed when the order opens: the least of the largest premium,
    // floor(P / O(N)) when O(N) is above 0, and the street bound.
    constexpr int64_t openingCap() const { return capAt(totalOdds); }

    // The cap for a choice whose odds are O(n): the opening cap when O(n) is 0, else the least of the
    // largest premium, floor(P / O(n)) and the street bound.
    constexpr int64_t cap(Odds chosen) const { return chosen.positive() ? capAt(chosen) : openingCap(); }

    // The premium a slider fraction (hundred-millionths, held to 0..1) gives under a cap: with a
    // range of cap - min, v = f x range + min; at a cap of 10 or less the whole part of v, one more
    // when v's fraction is .51 or above, else floor(v); then not above the cap and not below the
    // minimum (the minimum wins over a cap below it).
    constexpr int64_t premium(int64_t fraction, int64_t capValue) const {
        const int64_t range = rangeUnder(capValue);
        const int64_t f = range == 0 ? 0 : std::clamp<int64_t>(fraction, 0, kFractionUnits);
        const detail::Wide scaled = detail::Wide(f) * range;
        detail::Wide v = detail::Wide(minBuy) + detail::floorDiv(scaled, kFractionUnits);
        if (capValue <= kWholeStepCap) {
            const detail::Wide part = scaled - detail::floorDiv(scaled, kFractionUnits) * kFractionUnits;
            if (part * 100 / kFractionUnits > 50) {
                v += 1;
            }
        }
        v = std::min<detail::Wide>(v, capValue);
        v = std::max<detail::Wide>(v, minBuy);
        return detail::clamp64(v);
    }

    // The fraction that gives the whole-step premium w exactly: (w - min) / range, cut to eight places;
    // all of it (1) when the range is 0 or below.
    constexpr int64_t wholeStepFraction(int64_t w, int64_t capValue) const {
        const int64_t range = rangeUnder(capValue);
        if (range <= 0) {
            return kFractionUnits;
        }
        return clampFraction(detail::floorDiv((detail::Wide(w) - minBuy) * kFractionUnits, range));
    }

    // The fraction of a chosen amount A (break-even, equal profit): (A - min) / range rounded up to eight
    // places; 0 when the range is 0 or below or A is below the minimum.
    constexpr int64_t amountFraction(int64_t amount, int64_t capValue) const {
        const int64_t range = rangeUnder(capValue);
        if (range <= 0 || amount < minBuy) {
            return 0;
        }
        return clampFraction(detail::ceilDiv((detail::Wide(amount) - minBuy) * kFractionUnits, range));
    }

    // A chosen amount held within the cap and the minimum, as the premium of that choice.
    constexpr int64_t held(int64_t amount, int64_t capValue) const {
        return std::max(std::min(amount, capValue), minBuy);
    }

    // Break-even ceil(B / O(n)) and equal profit ceil(P / (O(n) + 1)), each not above the cap;
    // nothing while O(n) is 0 (the caller keeps the last values).
    constexpr std::optional<int64_t> breakEven(int64_t stake, Odds chosen, int64_t capValue) const {
        if (!chosen.positive()) {
            return std::nullopt;
        }
        return std::min(coverOf(stake, chosen), capValue);
    }
    constexpr std::optional<int64_t> equalProfit(Odds chosen, int64_t capValue) const {
        if (!chosen.positive()) {
            return std::nullopt;
        }
        return std::min(coverOf(pot, Odds{chosen.micros + kOddsScale}), capValue);
    }

private:
    constexpr int64_t capAt(Odds odds) const {
        int64_t c = maxBuy;
        if (odds.positive()) {
            c = std::min(c, detail::clamp64(detail::floorDiv(detail::Wide(pot) * kOddsScale, odds.micros)));
        }
        if (const auto bound = streetBound()) {
            c = std::min(c, *bound);
        }
        return c;
    }
    constexpr int64_t rangeUnder(int64_t capValue) const {
        return detail::clamp64(detail::Wide(capValue) - minBuy);
    }
    static constexpr int64_t clampFraction(detail::Wide f) {
        return static_cast<int64_t>(std::clamp<detail::Wide>(f, 0, kFractionUnits));
    }
};

// A slider fraction (a real number) as whole hundred-millionths: held to 0..1 and cut to eight
// places. A millionth of a unit is added before the cut, so that a fraction such as 0.3, which a
// double holds a hair below, keeps its last place.
inline int64_t fractionUnits(double fraction) {
    if (!std::isfinite(fraction) || fraction <= 0) {
        return 0;
    }
    if (fraction >= 1) {
        return kFractionUnits;
    }
    return std::min<int64_t>(static_cast<int64_t>(std::floor(fraction * kFractionUnits + 1e-6)),
                             kFractionUnits);
}

} // namespace InsuranceMath
