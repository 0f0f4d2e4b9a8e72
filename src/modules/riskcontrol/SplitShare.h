// SplitShare: the leader's share of a pot split by agreement, as pure values: the whole per cent a
// slider fraction or a preset gives, the two amounts of that share, and the share a server echo shows.
// Every rounding is exact: a fraction is read once to the nearest hundred-millionth, so 0.55 gives 55
// (a double product takes it to 56) and 0.123 gives 13; amounts are computed in whole chips.
//
// A fraction at or below 0 becomes the least share (1 per cent), one at or above 0.99 the most
// (99 per cent); a pot of 0 (or less, which the server should never send) gives a share of 0 whatever
// was asked, and both amounts 0. Server values are untrusted: a pot of any size never wraps, a share
// echoed outside 0..100 is shown within it. Pure values; any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace risk {

struct SplitShare {
    static constexpr double MINPERCENT = 0.01;
    static constexpr int kLeast = 1;
    static constexpr int kMost = 99;

    int share = 0;      // myGetRate: the leader's share, whole per cent
    int64_t leader = 0; // chipSelected: ceil(share x pot / 100), within 0..pot
    int64_t other = 0;  // the pot minus the leader's amount

    // The share of a slider fraction (selectToPercent) for a pot.
    static SplitShare ofFraction(double fraction, int64_t pot);
    // The share of a preset given in whole per cent (the win rate, the server's even split): a value
    // above 100 or below 0 counts as 0, and so gives the least share.
    static SplitShare ofPercent(std::optional<int64_t> percent, int64_t pot);
    // The pot at stake: the last entry of the order's pot list, 0 when there is none or it is negative.
    static int64_t potAtStake(const std::vector<int64_t>& potChips);
    // A share as a label shows it: held within 0..100.
    static int shown(std::optional<int64_t> percent);
    // The fraction of the track a share fills.
    static double trackFraction(int share) { return share / 100.0; }

private:
    static SplitShare ofUnits(int64_t units, int64_t pot);
};

} // namespace risk
