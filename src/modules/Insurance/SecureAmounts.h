// SecureAmounts: the numbers of the insurance pool's panels as pure values, every rounding exact in
// whole chips:
//   SecureOdds     the sheet's or the offer's claim odds rounded to one decimal as printf "%0.1f"
//                  writes them, held as whole tenths (4.56 is 46 tenths, written "4.6"; 4.0 is "4")
//   SecurePremium  the purchase panel's premium slider: from the room's small blind to the offer's
//                  largest premium, the payout at the one-decimal odds (2.3 x 100 is 230, where a
//                  double product floors to 229), the snap to whole small blinds on release, the
//                  break-even mark and the tip of the premium
//   SupplyRange    the investment or top-up panel's range and its three caption pairs
//   SecureGate     who may invest: gold of at least 5,000 big blinds
// A fraction is cut once to whole hundred-millionths. Server values are untrusted: amounts of
// any size never wrap, a range that is not positive locks the slider at its end. Pure values; any
// thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace secure {

struct SecureOdds {
    // Whole tenths of the odds, rounded as "%0.1f" rounds; 0 for odds that are not a number or not
    // above 0.
    static int64_t tenths(double odds);
    // The odds as the labels write them: one decimal, none when whole.
    static std::string text(double odds);
    // floor(tenths x amount / 10): what a premium pays at those odds.
    static int64_t payout(int64_t tenths, int64_t amount);
};

class SecurePremium {
public:
    enum class Tip { FullPot, BreakEven, EqualHalfPot, MoreHalfPot, LessHalfPot };

    // smallest: the room's small blind; largest: max_buy_gold; breakEven: min_buy_gold; halfPot:
    // mid_buy_gold; tenths: the offer's odds (SecureOdds::tenths).
    SecurePremium(int64_t smallest, int64_t largest, int64_t breakEven, int64_t halfPot, int64_t tenths);

    // Whether the knob takes touches (the range is positive).
    bool movable() const { return range_ > 0; }
    // Applies a fraction of the track (held to 0..1; 1 when the range is not positive): the premium is
    // ceil(q x range + smallest), within smallest..largest.
    void apply(double fraction);
    // The release: a premium that is neither the largest nor the smallest goes to whole small blinds
    // (one more when the hundredths of the remainder are above 50).
    void release();

    int64_t premium() const { return premium_; }
    int64_t payout() const { return SecureOdds::payout(tenths_, premium_); }
    // The fraction the bar fills and the knob stands at.
    double fraction() const { return fraction_; }
    // Where the break-even mark stands along the track, 0..1 (the end when past it).
    double breakEvenMark() const;
    Tip tip() const;

private:
    int64_t smallest_, largest_, breakEven_, halfPot_, tenths_;
    int64_t range_;
    int64_t premium_;
    double fraction_ = 0;
};

struct SupplyRange {
    enum class Caption { Minimum, Maximum, InPool }; // stringbx1, stringbx2, stringbx4
    struct Pair {
        bool shown = false;
        Caption caption = Caption::Minimum;
        int64_t amount = 0;
    };

    Pair first, middle, last;
    int64_t start = 0, end = 0;
    bool warning = false; // _isCanBuy: a top-up that cannot reach the pool's minimum

    // topUp: the insurer tops up the own pool (flag true); m min_buy_gold, M max_buy_gold, p pool_gold.
    static SupplyRange of(bool topUp, int64_t m, int64_t M, int64_t p);

    bool movable() const { return end > start; }
    // The amount of a fraction (held to 0..1; 1 when the range is not positive): ceil(q x range +
    // start), within the range (the start when the end lies below it).
    int64_t amount(double fraction) const;
    // The fraction a panel applies for a wanted one.
    double held(double fraction) const;
};

struct SecureGate {
    static constexpr int64_t kBigBlinds = 5000;
    // The own gold is at least 5,000 times the room's big blind.
    static bool mayInvest(int64_t gold, int64_t bigBlind);
};

} // namespace secure
