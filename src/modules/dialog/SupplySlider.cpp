/*
 * Turns a knob position into a chip amount and judges that amount. The constructor cleans the
 * range once, and the other methods lean on that. A position goes through clamp, rawAmount and
 * snapAmount in turn, with amountAt as the entry that also covers a knob that cannot move. check
 * then sets the amount and its fee against the gold and the purchase limit.
 */
#include "modules/dialog/SupplySlider.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
// Wide enough for a step times 100 and for the snapped amount before it is held within the range.
__extension__ typedef __int128 Wide;

// The tick unit, or 0 when the big blind gives none (or 100 of them do not fit the chips' range).
int64_t tickUnit(int64_t bigBlind) {
    // Dividing the limit instead of multiplying the blind tests for overflow without causing one.
    if (bigBlind <= 0 || bigBlind > kMax / SupplySlider::MULTIPLE_NUM) {
        return 0;
    }
    return bigBlind * SupplySlider::MULTIPLE_NUM;
}

} // namespace

SupplySlider::SupplySlider(const Range& range) : range_(range) {
    range_.carryMin = std::max<int64_t>(range_.carryMin, 0);
    if (!std::isfinite(range_.feeRate) || range_.feeRate < 0) {
        range_.feeRate = 0;
    }
}

bool SupplySlider::movable() const {
    return span() > 0 && range_.carryLimit > 0 && tickUnit(range_.bigBlind) > 0;
}

double SupplySlider::startFraction() const {
    return span() > 0 ? 0.0 : 1.0;
}

std::vector<SupplySlider::Tick> SupplySlider::ticks() const {
    const int64_t unit = tickUnit(range_.bigBlind);
    if (!movable()) {
        return {{range_.carryMin, 0.0}};
    }
    // A span of 1100 with a unit of 200 gives 1100 / 200 + 1 = 6 ticks, the last at 1000 / 1100 of
    // the track, so the last tick need not stand at the end.
    const int64_t count = std::min<int64_t>(span() / unit + 1, MAX_TICKS);
    std::vector<Tick> out;
    out.reserve(static_cast<size_t>(count));
    for (int64_t k = 0; k < count; ++k) {
        out.push_back({range_.carryMin + k * unit,
                       static_cast<double>(k) * static_cast<double>(unit) / static_cast<double>(span())});
    }
    return out;
}

double SupplySlider::clamp(double p) const {
    if (span() <= 0) {
        return 1.0;
    }
    if (!(p > 0)) {
        return 0.0; // NaN included
    }
    return std::min(p, 1.0);
}

int64_t SupplySlider::rawAmount(double p) const {
    if (span() <= 0) {
        return range_.carryMin;
    }
    const long double part = std::ceil(static_cast<long double>(clamp(p)) * static_cast<long double>(span()));
    return range_.carryMin + std::min(static_cast<int64_t>(part), span());
}

int64_t SupplySlider::snapAmount(int64_t raw) const {
    const int64_t step = range_.carryLimit;
    if (step <= 0) {
        return range_.carryMin;
    }
    Wide n = raw / step;
    const Wide rest = raw % step;
    // The division drops fractions of a hundredth: with a step of 1000, a rest of 509 gives 50 and
    // stays down, while 510 gives 51 and goes up.
    if (rest * 100 / step > 50) {
        ++n;
    }
    Wide amount = n * step;
    if (amount > range_.carryMax) {
        amount = static_cast<Wide>(range_.carryMax / step) * step;
    }
    // The lower bound comes last and wins over the step: for 150..190 with step 100, raw 190
    // becomes 200, then 100, then 150, which is no multiple of the step.
    if (amount < range_.carryMin) {
        amount = range_.carryMin;
    }
    return static_cast<int64_t>(amount);
}

int64_t SupplySlider::amountAt(double p) const {
    if (!movable()) {
        return range_.carryMin;
    }
    return snapAmount(rawAmount(p));
}

double SupplySlider::fractionOf(int64_t amount) const {
    if (span() <= 0) {
        return 1.0;
    }
    return clamp(static_cast<double>(amount - range_.carryMin) / static_cast<double>(span()));
}

int64_t SupplySlider::fee(int64_t amount) const {
    if (amount <= 0 || range_.feeRate <= 0) {
        return 0;
    }
    const long double f = std::floor(static_cast<long double>(range_.feeRate) * amount + 0.5L);
    return f >= static_cast<long double>(kMax) ? kMax : static_cast<int64_t>(f);
}

SupplySlider::Warning SupplySlider::check(int64_t amount) const {
    const int64_t f = fee(amount);
    // Subtracting the fee from the gold avoids the sum of amount and fee, which could overflow.
    // The first test keeps that difference from going below zero.
    if (f > range_.userGold || amount > range_.userGold - f) {
        return Warning::NotEnoughGold;
    }
    if (amount > range_.maxSupplement) {
        return Warning::MoreThanMax;
    }
    return Warning::None;
}
