// HouseHolderSetState: the arithmetic of the owner's desk settings layer, apart from its widgets: the
// buy-in range's two thumbs (values 1 to 8 hundreds of big blinds, one step = 1/7 of the track), the
// extra-time knob over the offers, the two approval switches, the confirm check and the settings
// request's body.
//
// Snapping a fraction p of a track with `span` steps: v = p x span + 1 splits into a whole part n and
// a fraction f; n goes up by one only when f in whole hundredths is above 50 (exactly half a step
// rounds down, 2.51 goes up); the snapped fraction is (n - 1) / span, or 1 without a span. A thumb
// stands where it is moved (its fraction unsnapped) while its value is snapped; `release*` puts it on
// its value. The lower thumb stays at least one step below the upper one and the upper one step above
// the lower. Opening places the upper thumb first, then the lower, so a desk whose ends are equal
// (3 and 3) opens at 2 and 3.
//
// The comparison base is the desk as the layer opens: carry_min and carry_max in hundreds of big
// blinds (not necessarily whole), the two approval flags. A room without a big blind gives no range:
// the thumbs stay at 1 and 8, do not move, never count as a change, and the request carries no range
// fields (the desk keeps its range).
//
// Offers: one per configured extra-time row (price multi_small_blind x small blind, label "<hours>h",
// type delay_type), or, without rows, seven fixed ones (0, 500, 1,000, 2,000, 3,000, 4,000 and 5,000 x
// small blind, type = position). Prices stop at the largest amount instead of wrapping.
//
// Confirm, in this order: the chosen price above the gold disables it; else a range value that differs
// from the desk's, an offer other than the first, an entry or a buy-in switch that differs enables it;
// else it is disabled. Pure values; any thread.
#pragma once

#include "cache/Config.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class HouseHolderSetState {
public:
    static constexpr const char* TAG = "HouseHolderSetState";
    static constexpr int RANGE_LOW = 1;  // the least value, in hundreds of big blinds
    static constexpr int RANGE_HIGH = 8; // the largest
    static constexpr int RANGE_SPAN = RANGE_HIGH - RANGE_LOW;
    static constexpr int64_t MULTIPLE_NUM = 100; // big blinds per range value
    static constexpr std::array<int64_t, 7> FIXED_OFFER_PRICES = {0, 500, 1'000, 2'000, 3'000, 4'000, 5'000};

    struct Offer {
        int64_t price = 0; // in gold
        std::string label; // "<hours>h" of a configured row; empty for the layout's own label
        int64_t type = 1;  // the request's buy_type
    };

    // What the layer opens with.
    struct Opening {
        int64_t carryMin = 0;
        int64_t carryMax = 0;
        int64_t bigBlind = 0; // 0: the room has no record or no big blind
        int64_t smallBlind = 0;
        int64_t gold = 0; // the owner's gold
        int needEnterAuthority = 0;
        int needBuyinAuthority = 0;
        std::vector<DeskDelaySheetRow> sheet; // the configured offers, in order
    };

    static std::vector<Offer> offersOf(const std::vector<DeskDelaySheetRow>& sheet, int64_t smallBlind);
    // The whole part n of a fraction's snapped value (1 .. span + 1).
    static int snapValue(double p, int span);
    // The snapped fraction: (n - 1) / span, 1 without a span.
    static double snap(double p, int span);

    explicit HouseHolderSetState(const Opening& desk);

    // --- range ---
    bool rangeEnabled() const { return base_.has_value(); }
    int lower() const { return lower_; }
    int upper() const { return upper_; }
    double lowerFraction() const { return lowerP_; }
    double upperFraction() const { return upperP_; }
    // The desk's values, when there is a range.
    std::optional<double> baseLower() const { return base_ ? std::optional(base_->first) : std::nullopt; }
    std::optional<double> baseUpper() const { return base_ ? std::optional(base_->second) : std::nullopt; }
    // Move a thumb to a fraction (held within the track and a step off the other thumb); true when its
    // value changed. Nothing without a range.
    bool moveLower(double p);
    bool moveUpper(double p);
    // The thumb jumps to its value's fraction (finger lifted or touch cancelled).
    void releaseLower() { lowerP_ = fractionOf(lower_, RANGE_SPAN); }
    void releaseUpper() { upperP_ = fractionOf(upper_, RANGE_SPAN); }
    enum class Thumb { None, Lower, Upper };
    // A tap on the track at a fraction: left of the lower thumb moves it, right of the upper one moves
    // that, between them nothing; the thumb moved (to the snapped fraction).
    Thumb tapRange(double p);

    // --- offers ---
    const std::vector<Offer>& offers() const { return offers_; }
    bool configuredOffers() const { return configured_; }
    int offerSpan() const { return static_cast<int>(offers_.size()) - 1; }
    // 1 .. the number of offers.
    int offer() const { return offer_; }
    const Offer& chosen() const { return offers_[offer_ - 1]; }
    double offerFraction() const { return offerP_; }
    // The knob to a fraction; true when the offer changed.
    bool chooseOffer(double p);
    void releaseOffer() { offerP_ = fractionOf(offer_, offerSpan()); }
    // A tap at a fraction moves the knob to its snapped fraction (nothing without a span).
    bool tapOffer(double p);
    bool overGold() const { return chosen().price > gold_; }
    int64_t gold() const { return gold_; }

    // --- switches: 1 on, 0 off ---
    int enter() const { return enter_; }
    int buyin() const { return buyin_; }
    void setEnter(int on) { enter_ = on ? 1 : 0; }
    void setBuyin(int on) { buyin_ = on ? 1 : 0; }

    bool canConfirm() const;
    // The body of the settings request.
    nlohmann::json request() const;

private:
    static double fractionOf(int value, int span) {
        return span > 0 ? static_cast<double>(value - 1) / span : 1.0;
    }

    std::optional<std::pair<double, double>> base_; // the desk's lower and upper values
    int baseEnter_ = 0;
    int baseBuyin_ = 0;
    int64_t gold_ = 0;
    int lower_ = RANGE_LOW;
    int upper_ = RANGE_HIGH;
    double lowerP_ = 0;
    double upperP_ = 1;
    std::vector<Offer> offers_;
    bool configured_ = false;
    int offer_ = 0; // none until the first choice
    double offerP_ = 0;
    int enter_ = 0;
    int buyin_ = 0;
};
