// SupplySlider: the arithmetic of the buy-in slider, apart from its widgets. Given the desk's buy-in
// range (carry_min .. carry_max in steps of carry_limit), the room's big blind, the fee rate and the
// buy-in information (the gold the server counts, the most the player may buy now), it gives the
// tick row (one tick per 100 big blinds, carry_min at the start of the track and carry_max at its
// end), the amount a knob fraction snaps to, where an amount stands on the track, the fee of an
// amount and the warning that keeps OK disabled.
//
// Snapping: raw = carry_min + the fraction of the span, rounded up to a whole chip; raw / step splits
// into n and a remainder, and n goes up by one only when the remainder is more than 50 hundredths of a
// step (exactly half a step rounds down); the amount is n steps, then held within the range: never
// below carry_min, never above carry_max (the largest step under it).
//
// Degenerate ranges never divide by zero: no span (carry_min equal to or above carry_max), no step or
// no big blind (a room without a record) give one tick at carry_min and a knob that does not move,
// standing at carry_min (at the end of the track when there is no span, else at its start). The tick
// row is capped at MAX_TICKS. All amounts are 64-bit chips. Pure values; any thread.
#pragma once

#include <cstdint>
#include <vector>

class SupplySlider {
public:
    static constexpr const char* TAG = "SupplySlider";
    // The tick unit in big blinds.
    static constexpr int64_t MULTIPLE_NUM = 100;
    static constexpr int MAX_TICKS = 100;

    struct Range {
        int64_t carryMin = 0;
        int64_t carryMax = 0;
        int64_t carryLimit = 0;    // the step
        int64_t bigBlind = 0;      // 0 when the room has no record or no big blind
        double feeRate = 0;        // 0 when the room has no custom-room record
        int64_t userGold = 0;      // the buy-in information's user_gold (0 when absent)
        int64_t maxSupplement = 0; // the buy-in information's max_supplement (0 when absent)
    };

    struct Tick {
        int64_t amount;
        double fraction; // of the track, 0 at its start
    };

    enum class Warning { None, NotEnoughGold, MoreThanMax };

    explicit SupplySlider(const Range& range);

    const Range& range() const { return range_; }
    // carry_max - carry_min, 0 when there is none (carry_min is never negative, so this never
    // overflows, whatever range the desk record holds).
    int64_t span() const { return range_.carryMax > range_.carryMin ? range_.carryMax - range_.carryMin : 0; }
    // The knob takes touches (there is a span, a step and a tick unit).
    bool movable() const;
    // Where the knob stands when the slider is built.
    double startFraction() const;
    std::vector<Tick> ticks() const;

    // The fraction clamped to 0..1, and 1 when there is no span.
    double clamp(double p) const;
    // The raw amount of a fraction: carry_min + the fraction of the span, rounded up.
    int64_t rawAmount(double p) const;
    // The amount a raw amount snaps to.
    int64_t snapAmount(int64_t raw) const;
    // The amount of a knob fraction (carry_min when the knob does not move).
    int64_t amountAt(double p) const;
    // Where an amount stands on the track.
    double fractionOf(int64_t amount) const;

    // The fee rate times the amount, rounded half up.
    int64_t fee(int64_t amount) const;
    // The checks in their order: the gold for the amount and its fee, then the most the player may buy.
    Warning check(int64_t amount) const;
    // OK may send this amount: a positive amount with no warning.
    bool canBuy(int64_t amount) const { return amount > 0 && check(amount) == Warning::None; }

private:
    Range range_;
};
