/*
 * Does the insurance panels' arithmetic in integers, with 128-bit intermediates and results cut to
 * the 64-bit range. Doubles are turned into whole units on entry, odds into tenths and slider
 * fractions into kUnits parts, so later steps add no floating-point error to an amount. The
 * premium slider and the supply range share one interpolation, along.
 */
#include "modules/Insurance/SecureAmounts.h"

#include "res/config/InsuranceMath.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace secure {

namespace {

// Wide enough for the product of any two 64-bit values, so operands are widened before they are
// multiplied, added or subtracted.
__extension__ typedef __int128 Wide;

constexpr int64_t kUnits = InsuranceMath::kFractionUnits;
constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();

int64_t clamp64(Wide v) {
    return v > kMax ? kMax : v < kMin ? kMin : static_cast<int64_t>(v);
}

// Division truncates toward zero, which already rounds a negative quotient up: 7/2 gives 3 and is
// raised to 4, while -7/2 stays -3. b must not be 0.
Wide ceilDiv(Wide a, Wide b) {
    const Wide q = a / b;
    return (a % b != 0 && ((a < 0) == (b < 0))) ? q + 1 : q;
}

// A fraction as whole hundred-millionths, held to 0..1 (cut, as the all-in premium slider cuts it).
int64_t units(double fraction) {
    return InsuranceMath::fractionUnits(fraction);
}

// ceil(q x range + start), within start..end (start when end < start).
int64_t along(int64_t q, int64_t start, int64_t end) {
    const Wide range = Wide(end) - start;
    const Wide v = Wide(start) + ceilDiv(Wide(q) * range, kUnits);
    // The lower bound is applied last, so start wins when end lies below it. Half of 10..15 is
    // 2.5, raised to 3, giving 13.
    return clamp64(std::max<Wide>(std::min<Wide>(v, end), start));
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Odds

int64_t SecureOdds::tenths(double odds) {
    if (!std::isfinite(odds) || odds <= 0) {
        return 0;
    }
    char text[64];
    // The cap keeps the text within the buffer and the tenths within 64 bits. Reading the rounded
    // text back makes payouts use the same odds as the labels: 2.96 prints as 3.0 and gives 30.
    std::snprintf(text, sizeof text, "%0.1f", std::min(odds, 1e12));
    const char* dot = std::strchr(text, '.');
    const int64_t whole = std::strtoll(text, nullptr, 10);
    return whole * 10 + (dot ? dot[1] - '0' : 0);
}

std::string SecureOdds::text(double odds) {
    const int64_t t = tenths(odds);
    return t % 10 == 0 ? std::to_string(t / 10) : std::to_string(t / 10) + "." + std::to_string(t % 10);
}

int64_t SecureOdds::payout(int64_t tenths, int64_t amount) {
    if (tenths <= 0 || amount <= 0) {
        return 0;
    }
    // Both factors are positive here, so the division rounds down: 25 tenths on 3 chips is 75/10,
    // which pays 7.
    return clamp64(Wide(tenths) * amount / 10);
}

// ---------------------------------------------------------------------------------------------
// The premium slider

SecurePremium::SecurePremium(int64_t smallest, int64_t largest, int64_t breakEven, int64_t halfPot,
                             int64_t tenths)
    : smallest_(smallest), largest_(largest), breakEven_(breakEven), halfPot_(halfPot), tenths_(tenths),
      range_(clamp64(Wide(largest) - smallest)), premium_(smallest) {
    // Also settles the locked case: without a positive range the premium becomes largest_ and the
    // fraction 1.
    apply(0);
}

void SecurePremium::apply(double fraction) {
    const int64_t q = range_ > 0 ? units(fraction) : kUnits;
    fraction_ = static_cast<double>(q) / kUnits;
    premium_ = range_ > 0 ? along(q, smallest_, largest_) : largest_;
}

void SecurePremium::release() {
    // These guards also keep the divisions by smallest_ and range_ below from dividing by zero.
    if (premium_ == largest_ || premium_ == smallest_ || smallest_ <= 0 || range_ <= 0) {
        return;
    }
    int64_t blinds = premium_ / smallest_;
    const int64_t rest = premium_ % smallest_;
    // The percentage is truncated before the comparison: with a blind of 200, a rest of 101 gives
    // 50 and rounds down, 102 gives 51 and rounds up.
    if (Wide(rest) * 100 / smallest_ > 50) {
        ++blinds;
    }
    // Rounding up can pass the top: blind 10, largest 57 and premium 56 snap to 60, which is cut
    // to 57.
    premium_ = clamp64(std::min<Wide>(std::max<Wide>(Wide(blinds) * smallest_, smallest_), largest_));
    // The fraction is derived again from the snapped premium so that the knob can move to it.
    fraction_ = static_cast<double>(Wide(premium_ - smallest_) * kUnits / range_) / kUnits;
}

double SecurePremium::breakEvenMark() const {
    if (range_ <= 0) {
        return 1;
    }
    // (1.03 x min - smallest) / range, in exact hundredths of chips.
    const double f = static_cast<double>(Wide(breakEven_) * 103 - Wide(smallest_) * 100) /
                     (static_cast<double>(range_) * 100);
    // With smallest 10, largest 110 and break-even 50, f is (5150 - 1000) / 10000 = 0.415.
    return f < 1 ? std::max(f, 0.0) : 1;
}

SecurePremium::Tip SecurePremium::tip() const {
    // The band runs from the amount to 3 percent above it, both ends included: 200 covers 200 to
    // 206.
    const auto within = [this](int64_t from) {
        return premium_ >= from && Wide(premium_) * 100 <= Wide(from) * 103;
    };
    // The order decides overlaps: the largest premium wins over break-even, and break-even over
    // half pot.
    if (premium_ == largest_) {
        return Tip::FullPot;
    }
    if (within(breakEven_)) {
        return Tip::BreakEven;
    }
    if (within(halfPot_)) {
        return Tip::EqualHalfPot;
    }
    return premium_ > halfPot_ ? Tip::MoreHalfPot : Tip::LessHalfPot;
}

// ---------------------------------------------------------------------------------------------
// The supply range

SupplyRange SupplyRange::of(bool topUp, int64_t m, int64_t M, int64_t p) {
    SupplyRange r;
    if (!topUp) {
        r.first = {true, Caption::Minimum, m};
        r.last = {true, Caption::Maximum, M};
        r.start = m;
        r.end = M;
        return r;
    }
    const int64_t top = clamp64(Wide(p) + M);
    r.first = {true, Caption::InPool, p};
    // Compares the unclamped sum. With p 100, M 50 and m 200 the top-up reaches just 150, so the
    // range becomes 100..200 with the warning set.
    if (Wide(p) + M < m) {
        r.last = {true, Caption::Minimum, m};
        r.start = p;
        r.end = m;
        r.warning = true;
        return r;
    }
    r.last = {true, Caption::Maximum, top};
    // With p 100, M 300 and m 200 the range is 100..400, and the minimum of 200 is captioned
    // between its ends.
    r.middle = {p < m || (p == m && M <= m), Caption::Minimum, m};
    r.start = p;
    r.end = top;
    return r;
}

int64_t SupplyRange::amount(double fraction) const {
    return movable() ? along(units(fraction), start, end) : start;
}

double SupplyRange::held(double fraction) const {
    return movable() ? static_cast<double>(units(fraction)) / kUnits : 1.0;
}

// ---------------------------------------------------------------------------------------------
// The gate

bool SecureGate::mayInvest(int64_t gold, int64_t bigBlind) {
    // A negative blind counts as 0. A blind of 20 asks for 100,000 gold.
    return Wide(gold) >= Wide(kBigBlinds) * std::max<int64_t>(0, bigBlind);
}

} // namespace secure
