// RiskPieces: the values that the all-in panels of the leader's decision share, as pure state (no
// engine, no model writes): the countdown label and when it alarms, the time-bank button's price and
// look, the order of the row of hands and the pages of the grid of outs. The panels draw what these
// give. Server values are untrusted: seconds stop at a day either way, a price never wraps, card values
// outside the deck and repeated or already seen outs are left out. Pure values; any thread.
//
// Time bank: the price of the next extension is (totalDelayTime - delay_left_count) x 100 coins (the
// first extension of an order is free); with no use left the button has its exhausted look. A tap
// with uses left asks for the extension and shows at once the look after it (one use fewer); the
// stored count changes only with the server's grant.
//
// Alarm: the values 8, 4, 3, 2 and 1 ring (500 ms vibration and "G_ALARM") for a viewer who hears
// them; a silent label (the first after a time-bank restart or a resume) rings nothing, except 8 on
// the panels that keep it (the split and runs panels).
//
// Grid of outs: 14 cards to a page, cards 1 to 7 in the upper row and 8 to 14 in the lower one.
#pragma once

#include "cache/DeskRecords.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace risk {

struct Countdown {
    static constexpr int kDefaultSeconds = 25;
    static constexpr int kMostSeconds = 24 * 3600;

    // Seconds as a countdown keeps them: within a day either way.
    static int seconds(int64_t value);
    // The seconds a panel shows at opening: the opening parameters' leftTime, else the order's
    // delay_time, else 25.
    static int openingSeconds(const nlohmann::json& params, std::optional<int64_t> delayTime);
    // The label: the seconds followed by "s".
    static std::string text(int seconds);
};

struct Alarm {
    static constexpr int kVibrateMs = 500;

    bool hears = true;             // the viewer hears it (the panel's rule: leader only, no watch copy)
    bool silentKeepsEight = false; // a silent 8 still rings

    // Whether the label `seconds` rings.
    bool rings(int seconds, bool silent) const;
};

struct TimeBankLook {
    bool exhausted = false; // no use left: tinted (150,150,150), no price
    int64_t price = 0;      // coins of the next extension; 0: the price label empty, no coin icon

    bool coinShown() const { return !exhausted && price > 0; }
    std::string priceText() const { return coinShown() ? std::to_string(price) : std::string(); }
};

struct TimeBankTap {
    bool send = false;    // the extension is asked for
    TimeBankLook look;    // the look after the tap
    int64_t usesLeft = 0; // the uses left after it (the toast's count when not exhausted)
};

struct TimeBank {
    static constexpr int64_t kPricePerUse = 100;

    // The look for the order's counts (`totalDelayTime` absent: the count itself).
    static TimeBankLook look(std::optional<int64_t> totalDelayTime, std::optional<int64_t> delayLeftCount);
    // What a tap does.
    static TimeBankTap tap(std::optional<int64_t> totalDelayTime, std::optional<int64_t> delayLeftCount);
};

struct OutsGrid {
    static constexpr std::size_t kPerPage = 14;
    static constexpr std::size_t kPerRow = 7;

    struct Slot {
        std::size_t page = 0;
        std::size_t row = 0; // 0 upper, 1 lower
        std::size_t column = 0;
    };

    static std::size_t pages(std::size_t outs);
    static Slot slot(std::size_t index);
    // The order's outs that can be drawn: deck cards, each once, none on the board or in a listed hand.
    static std::vector<int> usable(const std::vector<int64_t>& outs, const std::vector<int64_t>& board,
                                   const std::vector<DeskRiskUser>& users);
};

struct HandsRow {
    // The order users the row shows, as indices into `users`: the leader (uin = ahead_uid) first, then
    // every other user with outs_num above 0, in list order; a user without cards is left out.
    static std::vector<std::size_t> order(const std::vector<DeskRiskUser>& users,
                                          std::optional<int64_t> aheadUid);
};

} // namespace risk
