/*
 * Turns raw server counts, card lists and opening parameters into values the panels can draw
 * directly. Nothing is stored between calls: each result depends on the arguments alone, and
 * absent or out-of-range input ends in a default or a clamped value instead of an error.
 * TimeBank::tap builds on TimeBank::look, and both countdown sources pass through the same one-day
 * limit.
 */
#include "modules/riskcontrol/RiskPieces.h"

#include "framework/log/Log.h"
#include "modules/game/components/button/ActionBarAmounts.h"
#include "res/config/CardValue.h"

#include <algorithm>
#include <set>

namespace risk {

namespace {

constexpr const char* TAG = "RiskPieces";

} // namespace

int Countdown::seconds(int64_t value) {
    // Clamped while still 64 bits wide, so a huge value becomes 86400 instead of wrapping in the
    // cast to int.
    return static_cast<int>(std::clamp<int64_t>(value, -kMostSeconds, kMostSeconds));
}

int Countdown::openingSeconds(const nlohmann::json& params, std::optional<int64_t> delayTime) {
    if (params.is_object() && params.contains("leftTime") && params["leftTime"].is_number()) {
        const double v = params["leftTime"].get<double>();
        // False for NaN alone, which clamp would let through and whose cast to an integer is
        // undefined; such a leftTime falls back to the order's delay.
        if (v == v) {
            // The limit is applied to the double because casting one outside the int64_t range is
            // undefined. The cast drops the fraction: 12.9 shows 12.
            return seconds(static_cast<int64_t>(std::clamp<double>(v, -kMostSeconds, kMostSeconds)));
        }
    }
    return delayTime ? seconds(*delayTime) : kDefaultSeconds;
}

std::string Countdown::text(int seconds) {
    return std::to_string(seconds) + "s";
}

bool Alarm::rings(int seconds, bool silent) const {
    if (!hears) {
        return false;
    }
    const bool alarmValue = seconds == 8 || (seconds >= 1 && seconds <= 4);
    if (!alarmValue) {
        return false;
    }
    return !silent || (silentKeepsEight && seconds == 8);
}

TimeBankLook TimeBank::look(std::optional<int64_t> totalDelayTime, std::optional<int64_t> delayLeftCount) {
    const int64_t left = delayLeftCount.value_or(0);
    TimeBankLook look;
    if (left <= 0) {
        look.exhausted = true;
        return look;
    }
    using table::ActionBarAmounts;
    // Uses so far: a total of 5 with 3 left gives 2, so the next costs 200. An absent total counts
    // as the uses left, which makes the price 0.
    const int64_t used = ActionBarAmounts::difference(totalDelayTime.value_or(left), left);
    look.price = std::max<int64_t>(0, ActionBarAmounts::times(used, kPricePerUse));
    return look;
}

TimeBankTap TimeBank::tap(std::optional<int64_t> totalDelayTime, std::optional<int64_t> delayLeftCount) {
    TimeBankTap tap;
    const int64_t left = delayLeftCount.value_or(0);
    if (left <= 0) {
        tap.look.exhausted = true;
        return tap;
    }
    tap.send = true;
    tap.usesLeft = left - 1;
    // The fallback is the count before the tap. With 3 left and no total this prices (3, 2) at
    // 100; passing the absent total on would compare 2 with 2 and show a free extension.
    tap.look = look(totalDelayTime.value_or(left), tap.usesLeft);
    return tap;
}

std::size_t OutsGrid::pages(std::size_t outs) {
    // Rounds up: 14 outs need one page, 15 need two, and none gives 0.
    return (outs + kPerPage - 1) / kPerPage;
}

OutsGrid::Slot OutsGrid::slot(std::size_t index) {
    // Index 23 is page 1, place 9 in that page, so lower row, column 2.
    const std::size_t inPage = index % kPerPage;
    return {index / kPerPage, inPage / kPerRow, inPage % kPerRow};
}

std::vector<int> OutsGrid::usable(const std::vector<int64_t>& outs, const std::vector<int64_t>& board,
                                  const std::vector<DeskRiskUser>& users) {
    // Board and hand cards go in first, so the single insert below rejects both visible cards and
    // repeats. The set holds wire values, not converted ones.
    std::set<int64_t> seen(board.begin(), board.end());
    for (const auto& u : users) {
        seen.insert(u.cards.begin(), u.cards.end());
    }
    std::vector<int> kept;
    for (const int64_t out : outs) {
        const int value = CardValue::fromWire(out);
        if (!CardValue::isDeckCard(value) || !seen.insert(out).second) {
            continue;
        }
        kept.push_back(value);
    }
    if (kept.size() != outs.size()) {
        logw("order outs: " + std::to_string(outs.size() - kept.size()) + " of " +
                 std::to_string(outs.size()) + " left out (not a deck card, repeated, or already seen)",
             TAG);
    }
    return kept;
}

std::vector<std::size_t> HandsRow::order(const std::vector<DeskRiskUser>& users,
                                         std::optional<int64_t> aheadUid) {
    std::vector<std::size_t> row;
    for (std::size_t i = 0; i < users.size(); ++i) {
        if (aheadUid && users[i].uin == aheadUid) {
            if (!users[i].cards.empty()) {
                row.push_back(i);
            }
            // The search ends at the leader even when that user has no cards and was not added.
            break;
        }
    }
    for (std::size_t i = 0; i < users.size(); ++i) {
        const bool leader = aheadUid && users[i].uin == aheadUid;
        if (!leader && users[i].outs_num.value_or(0) > 0 && !users[i].cards.empty()) {
            row.push_back(i);
        }
    }
    return row;
}

} // namespace risk
