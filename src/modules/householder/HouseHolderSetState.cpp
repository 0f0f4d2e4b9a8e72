/*
 * Keeps the settings form's numbers: for each thumb or knob both a raw fraction, which says where
 * it stands, and a snapped value, which counts. The constructor makes the offers, records the
 * desk's own values as the base, and then places the thumbs through the same move methods that
 * later touches use, so the limits hold from the start. canConfirm() compares the present values
 * with that base, and request() writes them out.
 */
#include "modules/householder/HouseHolderSetState.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// On overflow the sign of the true product picks the limit: 10 x 10^18 does not fit and becomes
// the largest int64.
int64_t priceOf(int64_t multiple, int64_t smallBlind) {
    int64_t out = 0;
    if (__builtin_mul_overflow(multiple, smallBlind, &out)) {
        return (multiple < 0) != (smallBlind < 0) ? std::numeric_limits<int64_t>::min()
                                                  : std::numeric_limits<int64_t>::max();
    }
    return out;
}

// NaN needs its own case: std::clamp would pass it on, and converting it to int in snapValue() is
// undefined.
double clamp01(double p) {
    return std::isnan(p) ? 0.0 : std::clamp(p, 0.0, 1.0);
}

} // namespace

std::vector<HouseHolderSetState::Offer>
HouseHolderSetState::offersOf(const std::vector<DeskDelaySheetRow>& sheet, int64_t smallBlind) {
    std::vector<Offer> out;
    if (!sheet.empty()) {
        for (const auto& row : sheet) {
            out.push_back({priceOf(row.multi_small_blind.value_or(0), smallBlind),
                           std::to_string(row.delay_hours.value_or(0)) + "h", row.delay_type.value_or(0)});
        }
        return out;
    }
    for (size_t i = 0; i < FIXED_OFFER_PRICES.size(); ++i) {
        out.push_back(
            {priceOf(FIXED_OFFER_PRICES[i], smallBlind), std::string(), static_cast<int64_t>(i) + 1});
    }
    return out;
}

int HouseHolderSetState::snapValue(double p, int span) {
    if (span <= 0) {
        return 1;
    }
    // With a span of 7, p = 0.5 gives v = 4.5, exactly half a step, so the value stays 4.
    const double v = clamp01(p) * span + 1;
    int n = static_cast<int>(std::floor(v));
    // Whole hundredths of a step; the small allowance keeps 2.51 (0.50999... in binary) at 51.
    if (std::floor((v - n) * 100 + 1e-9) > 50) {
        ++n;
    }
    return std::clamp(n, 1, span + 1);
}

double HouseHolderSetState::snap(double p, int span) {
    return fractionOf(snapValue(p, span), span);
}

HouseHolderSetState::HouseHolderSetState(const Opening& desk)
    : baseEnter_(desk.needEnterAuthority ? 1 : 0), baseBuyin_(desk.needBuyinAuthority ? 1 : 0),
      gold_(desk.gold), offers_(offersOf(desk.sheet, desk.smallBlind)), configured_(!desk.sheet.empty()),
      enter_(baseEnter_), buyin_(baseBuyin_) {
    if (desk.bigBlind > 0) {
        const double unit = static_cast<double>(desk.bigBlind) * MULTIPLE_NUM;
        base_ = {desk.carryMin / unit, desk.carryMax / unit};
        // The move methods clamp, so a desk outside 1 to 8 opens at the nearest end while base_
        // keeps its true values.
        moveUpper((base_->second - RANGE_LOW) / RANGE_SPAN);
        moveLower((base_->first - RANGE_LOW) / RANGE_SPAN);
    }
    // This turns offer_ from 0 into 1; chosen() would otherwise index before the first offer.
    chooseOffer(0);
}

bool HouseHolderSetState::moveLower(double p) {
    if (!rangeEnabled()) {
        return false;
    }
    // With the upper thumb on 5 (4/7), a drag to 0.9 is held at 3/7, which is value 4.
    lowerP_ = std::max(0.0, std::min(clamp01(p), upperP_ - 1.0 / RANGE_SPAN));
    const int before = lower_;
    lower_ = snapValue(lowerP_, RANGE_SPAN);
    return lower_ != before;
}

bool HouseHolderSetState::moveUpper(double p) {
    if (!rangeEnabled()) {
        return false;
    }
    upperP_ = std::min(1.0, std::max(clamp01(p), lowerP_ + 1.0 / RANGE_SPAN));
    const int before = upper_;
    upper_ = snapValue(upperP_, RANGE_SPAN);
    return upper_ != before;
}

HouseHolderSetState::Thumb HouseHolderSetState::tapRange(double p) {
    if (!rangeEnabled() || std::isnan(p)) {
        return Thumb::None;
    }
    if (p < lowerP_) {
        moveLower(snap(p, RANGE_SPAN));
        return Thumb::Lower;
    }
    // The answer names the thumb addressed, not a change: with the upper thumb on 5 (0.571), a tap
    // at 0.60 snaps back to 5.
    if (p > upperP_) {
        moveUpper(snap(p, RANGE_SPAN));
        return Thumb::Upper;
    }
    return Thumb::None;
}

bool HouseHolderSetState::chooseOffer(double p) {
    const int span = offerSpan();
    offerP_ = span > 0 ? clamp01(p) : 1.0;
    const int before = offer_;
    offer_ = std::clamp(snapValue(offerP_, span), 1, span + 1);
    return offer_ != before;
}

bool HouseHolderSetState::tapOffer(double p) {
    if (offerSpan() <= 0) {
        return false;
    }
    return chooseOffer(snap(p, offerSpan()));
}

bool HouseHolderSetState::canConfirm() const {
    if (overGold()) {
        return false;
    }
    // Whole values are compared with possibly broken ones: a desk at 2.5 opens at 2, which already
    // counts as a difference.
    if (base_ && (lower_ != base_->first || upper_ != base_->second)) {
        return true;
    }
    return offer_ != 1 || enter_ != baseEnter_ || buyin_ != baseBuyin_;
}

nlohmann::json HouseHolderSetState::request() const {
    nlohmann::json body{{"buy_type", chosen().type},
                        {"buy_gold", chosen().price},
                        {"need_buyin_authority", buyin_},
                        {"need_enter_authority", enter_}};
    if (base_) {
        body["carry_min_multi"] = lower_;
        body["carry_max_multi"] = upper_;
    }
    return body;
}
