// The buy-in popup driven by touches over the real table controller and a scripted server: it waits
// for the buy-in information, builds the tick row, snaps taps and drags to whole steps, keeps OK
// disabled with the warning that applies, sends the chosen amount for the chosen seat, and goes back
// to waiting when the account's gold changes.
#include "PopupFixture.h"

#include "common/Util.h"
#include "engine/render/Label.h"
#include "modules/dialog/SupplyInDesk.h"

using nlohmann::json;

namespace {

class SupplyPopup : public PopupFixture {
protected:
    void SetUp() override {
        PopupFixture::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        useBuyInRoom(2'000, 20'000, 2'000, 54'321);
        answer(CMD::EXCAHNGE_CHIPS,
               {0, "ExchangeChipsRsp", {{"total_buyin_chips", 8'000}, {"exchanged", 1}}});
    }
    void setRange(int64_t min, int64_t max, int64_t step, std::optional<int64_t> room = 10009) {
        desk().roomid = room;
        desk().carry_min = min;
        desk().carry_max = max;
        desk().carry_limit = step;
    }
    // Opens the popup as the table does and answers the buy-in information.
    std::shared_ptr<SupplyInDesk> openWith(const json& info, const json& data = json::object()) {
        answer(CMD::CMD_GET_SUPPLY_CHIPS_INFO, {0, "GetSupplyChipsInfoRsp", info});
        auto popup = std::dynamic_pointer_cast<SupplyInDesk>(
            open(json{{"name", "supply"}, {"data", data}, {"zorder", GAME_LAYER_DIALOG_ZORDER_TOP}}));
        EXPECT_NE(popup, nullptr);
        EXPECT_TRUE(pumpUntil([&] { return popup && !popup->waiting(); }));
        step(0.15); // popped in
        return popup;
    }
    // The world point of a fraction of the track.
    static eng::Vec2 trackPoint(const std::shared_ptr<SupplyInDesk>& p, double fraction) {
        const auto start = find<eng::ui::Widget>(p, "img_slider_start");
        const auto end = find<eng::ui::Widget>(p, "img_slider_end");
        const float x = start->getPositionX() +
                        static_cast<float>(fraction) * (end->getPositionX() - start->getPositionX());
        return start->getParent()->convertToWorldSpace({x, start->getPositionY()});
    }
    static std::shared_ptr<eng::Label> tickLabel(const std::shared_ptr<SupplyInDesk>& p, int k) {
        return std::dynamic_pointer_cast<eng::Label>(
            find<eng::ui::Widget>(p, "panel_slider")->getChildByTag(SupplyInDesk::TICK_LABEL_TAG + k));
    }
    static std::string warning(const std::shared_ptr<SupplyInDesk>& p) {
        const auto panel = find<eng::ui::Widget>(p, "panel_warn");
        return panel->isVisible() ? find<eng::ui::Text>(p, "lbl_tip_warn")->getString() : "";
    }
    static bool okEnabled(const std::shared_ptr<SupplyInDesk>& p) {
        return find<eng::ui::Button>(p, "btn_ok")->isEnabled();
    }

    const json rich = {{"user_gold", 1'000'000}, {"user_chips", 0}, {"max_supplement", 20'000}};
};

} // namespace

// The popup reads the desk as const: the own chips reach the desk's `desk_chips` through the table's
// host when the information arrives.
TEST_F(SupplyPopup, TheInformationCopiesTheOwnChipsIntoTheDeskThroughTheTable) {
    DeskUser& own = desk()._user[tablefixture::kMe];
    own.uin = tablefixture::kMe;
    own.chips = 3'456;
    desk().desk_chips.reset();
    openWith(rich);
    EXPECT_EQ(desk().desk_chips, 3'456);
}

TEST_F(SupplyPopup, WaitsForTheInformationThenSnapsTapsOnTheTrackAndSendsTheAmountForTheSeat) {
    answer(CMD::CMD_GET_SUPPLY_CHIPS_INFO, {0, "GetSupplyChipsInfoRsp", rich});
    noAnswer(CMD::CMD_GET_SUPPLY_CHIPS_INFO);
    const auto popup = std::dynamic_pointer_cast<SupplyInDesk>(
        open(json{{"name", "supply"}, {"data", {{"seatId", 2}}}, {"zorder", GAME_LAYER_DIALOG_ZORDER_TOP}}));
    ASSERT_NE(popup, nullptr);
    step(0.15);
    EXPECT_TRUE(popup->waiting());
    EXPECT_FALSE(okEnabled(popup));
    EXPECT_FALSE(find<eng::ui::Widget>(popup, "btn_slider")->isEnabled());
    tap(trackPoint(popup, 0.5));
    EXPECT_EQ(popup->amount(), 0) << "a tap before the information arrives does nothing";
    EXPECT_NE(registry->openPopup("supply"), nullptr);

    answer(CMD::CMD_GET_SUPPLY_CHIPS_INFO, {0, "GetSupplyChipsInfoRsp", rich});
    ko::event().dispatchEvent(ET::GET_SUPPLY_CHIPS_INFO);
    ASSERT_TRUE(pumpUntil([&] { return !popup->waiting(); }));
    EXPECT_EQ(popup->amount(), 2'000);
    EXPECT_TRUE(okEnabled(popup));
    EXPECT_EQ(find<eng::ui::Text>(popup, "lbl_gold")->getString(), "54,321");
    EXPECT_EQ(find<eng::ui::Text>(popup, "lbl_server")->getString(), "Service fee: 100");
    // Ten ticks, one per 100 big blinds (2,000 chips) from 2,000 to 20,000, the first one chosen.
    for (int k = 1; k <= 10; ++k) {
        ASSERT_NE(tickLabel(popup, k), nullptr) << k;
    }
    EXPECT_EQ(tickLabel(popup, 11), nullptr);
    EXPECT_EQ(tickLabel(popup, 1)->getString(), "2,000");
    EXPECT_EQ(tickLabel(popup, 10)->getString(), "20,000");
    EXPECT_EQ(tickLabel(popup, 1)->getFontSize(), SupplyInDesk::CHOSEN_FONT_SIZE);
    EXPECT_EQ(tickLabel(popup, 2)->getFontSize(), SupplyInDesk::TICK_FONT_SIZE);
    EXPECT_FLOAT_EQ(tickLabel(popup, 1)->getPositionY(),
                    tickLabel(popup, 2)->getPositionY() + SupplyInDesk::CHOSEN_RAISE);

    // Taps at raw 7,000 (half a step over 6,000) and 7,040 (52 hundredths): 6,000 and 8,000, the knob
    // on the amount.
    tap(trackPoint(popup, 5'000.0 / 18'000.0));
    EXPECT_EQ(popup->amount(), 6'000);
    EXPECT_DOUBLE_EQ(popup->fraction(), 4'000.0 / 18'000.0);
    tap(trackPoint(popup, 5'040.0 / 18'000.0));
    EXPECT_EQ(popup->amount(), 8'000);
    EXPECT_DOUBLE_EQ(popup->fraction(), 6'000.0 / 18'000.0);
    EXPECT_EQ(find<eng::ui::Text>(popup, "lbl_server")->getString(), "Service fee: 400");
    EXPECT_EQ(tickLabel(popup, 4)->getFontSize(), SupplyInDesk::CHOSEN_FONT_SIZE);
    EXPECT_EQ(tickLabel(popup, 1)->getFontSize(), SupplyInDesk::TICK_FONT_SIZE);

    EXPECT_TRUE(tap(find<eng::ui::Button>(popup, "btn_ok")));
    ASSERT_TRUE(waitRequests(CMD::EXCAHNGE_CHIPS, 1));
    const json sent = requests(CMD::EXCAHNGE_CHIPS)[0];
    EXPECT_EQ(sent["exchange_chips"], 8'000);
    EXPECT_EQ(sent["action"], 1);
    EXPECT_EQ(sent["immediately"], 1);
    EXPECT_EQ(sent["seat_id"], game->gameView()->getRightIndex(2)) << "the chosen seat's server seat";
    EXPECT_EQ(registry->openPopup("supply"), nullptr);
    ASSERT_TRUE(pumpUntil([&] { return !toasts.empty(); }));
    EXPECT_EQ(toasts.back(), "Chips added");
}

// The knob follows the finger with the amount snapped as it goes, and jumps to the snapped place when
// the finger lifts.
TEST_F(SupplyPopup, TheKnobFollowsTheFingerAndLandsOnTheSnappedAmount) {
    const auto popup = openWith(rich);
    const auto knob = find<eng::ui::Widget>(popup, "btn_slider");
    const eng::Vec2 from = centreOf(knob);
    auto* d = eng::Director::getInstance();
    ASSERT_TRUE(d->injectTouchBegan(from));
    const eng::Vec2 to = trackPoint(popup, 0.3);
    d->injectTouchMoved({to.x, from.y});
    EXPECT_NEAR(popup->fraction(), 0.3, 1e-4) << "unsnapped under the finger";
    EXPECT_EQ(popup->amount(), 8'000) << "raw 7,400 snaps to 8,000";
    d->injectTouchMoved({trackPoint(popup, 1.7).x, from.y});
    EXPECT_EQ(popup->fraction(), 1.0);
    EXPECT_EQ(popup->amount(), 20'000);
    d->injectTouchMoved({trackPoint(popup, 0.3).x, from.y});
    d->injectTouchEnded({trackPoint(popup, 0.3).x, from.y});
    EXPECT_EQ(popup->amount(), 8'000);
    EXPECT_DOUBLE_EQ(popup->fraction(), 6'000.0 / 18'000.0);
    EXPECT_FLOAT_EQ(knob->getPositionX(), find<eng::ui::Widget>(popup, "img_slider_start")->getPositionX() +
                                              520.f * 6'000 / 18'000);
}

TEST_F(SupplyPopup, OkStaysDisabledWithTheWarningThatApplies) {
    // 8,399 of gold: enough for 8,000 but not for its fee of 400; at most 6,000 may be bought.
    const auto popup = openWith({{"user_gold", 8'399}, {"max_supplement", 6'000}});
    EXPECT_EQ(warning(popup), "");
    EXPECT_TRUE(okEnabled(popup));
    tap(trackPoint(popup, 6'000.0 / 18'000.0)); // 8,000
    EXPECT_EQ(popup->amount(), 8'000);
    EXPECT_EQ(warning(popup), "Not enough gold for this buy-in and its service fee");
    EXPECT_FALSE(okEnabled(popup));
    tap(find<eng::ui::Button>(popup, "btn_ok"));
    tap(trackPoint(popup, 4'000.0 / 18'000.0)); // 6,000: affordable and allowed
    EXPECT_EQ(warning(popup), "");
    EXPECT_TRUE(okEnabled(popup));
    close("supply");

    // A limit below carry_min: every position warns that it is too much.
    const auto capped = openWith({{"user_gold", 1'000'000}, {"max_supplement", 1'000}});
    for (double p : {0.0, 0.5, 1.0}) {
        tap(trackPoint(capped, p));
        EXPECT_EQ(warning(capped), "That is more than you may buy in now") << p;
        EXPECT_FALSE(okEnabled(capped)) << p;
    }
    tap(find<eng::ui::Button>(capped, "btn_ok"));
    step(0.2);
    EXPECT_TRUE(requests(CMD::EXCAHNGE_CHIPS).empty()) << "a disabled OK sends nothing";
    EXPECT_NE(registry->openPopup("supply"), nullptr);
    // The backdrop closes without a request.
    tap(backdrop());
    EXPECT_EQ(registry->openPopup("supply"), nullptr);
    step(0.2);
    EXPECT_TRUE(requests(CMD::EXCAHNGE_CHIPS).empty());
}

TEST_F(SupplyPopup, AGoldUpdateSendsItBackToWaitingAndTheNewAnswerStartsAtTheMinimum) {
    const auto popup = openWith(rich);
    tap(trackPoint(popup, 0.5));
    ASSERT_GT(popup->amount(), 2'000);
    // The knob is held when the gold changes.
    const auto knob = find<eng::ui::Widget>(popup, "btn_slider");
    auto* d = eng::Director::getInstance();
    ASSERT_TRUE(d->injectTouchBegan(centreOf(knob)));
    noAnswer(CMD::CMD_GET_SUPPLY_CHIPS_INFO);
    Cache::instance().user->data["gold"] = 2'500'000;
    ko::event().dispatchEvent(ET::REFRESH_USER_GOLD);
    EXPECT_EQ(find<eng::ui::Text>(popup, "lbl_gold")->getString(), Util::getFormatString(2'500'000.0));
    EXPECT_TRUE(popup->waiting());
    EXPECT_FALSE(okEnabled(popup));
    EXPECT_FALSE(knob->isEnabled());
    const double held = popup->fraction();
    d->injectTouchMoved({trackPoint(popup, 0.9).x, centreOf(knob).y});
    EXPECT_EQ(popup->fraction(), held) << "the disabled knob does not move";
    d->injectTouchEnded({trackPoint(popup, 0.9).x, centreOf(knob).y});
    ASSERT_TRUE(waitRequests(CMD::CMD_GET_SUPPLY_CHIPS_INFO, 2));

    answer(CMD::CMD_GET_SUPPLY_CHIPS_INFO, {0, "GetSupplyChipsInfoRsp", rich});
    ko::event().dispatchEvent(ET::GET_SUPPLY_CHIPS_INFO);
    ASSERT_TRUE(pumpUntil([&] { return !popup->waiting(); }));
    EXPECT_EQ(popup->amount(), 2'000);
    EXPECT_EQ(popup->fraction(), 0.0);
    EXPECT_TRUE(knob->isEnabled());
    EXPECT_EQ(find<eng::ui::Text>(popup, "lbl_gold")->getString(),
              Util::rightSizeByNumbers(2'500'000, 100).text);

    // A narrower range in the next answer leaves no stale ticks behind.
    setRange(2'000, 6'000, 2'000);
    ko::event().dispatchEvent(ET::REFRESH_USER_GOLD);
    ASSERT_TRUE(pumpUntil([&] { return !popup->waiting(); }));
    EXPECT_NE(tickLabel(popup, 3), nullptr);
    EXPECT_EQ(tickLabel(popup, 4), nullptr);
}

// carry_min equal to carry_max, and a desk whose room has no record (no big blind, no step, no fee):
// one tick labelled carry_min, a knob that cannot be moved, the amount carry_min; no endless loop.
TEST_F(SupplyPopup, ARangeWithoutSpanOrRoomRecordHasOneTickAndAFixedKnob) {
    const struct {
        const char* what;
        int64_t min, max, step;
        std::optional<int64_t> room;
        float knobAt; // fraction of the track
        const char* fee;
    } rows[] = {
        {"carry_min = carry_max", 4'000, 4'000, 2'000, 10009, 1.f, "Service fee: 200"},
        {"no room record", 4'000, 8'000, 0, 777, 0.f, "Service fee: 0"},
    };
    for (const auto& row : rows) {
        setRange(row.min, row.max, row.step, row.room);
        const auto popup = openWith(rich);
        const auto knob = find<eng::ui::Widget>(popup, "btn_slider");
        const auto start = find<eng::ui::Widget>(popup, "img_slider_start");
        EXPECT_EQ(popup->amount(), row.min) << row.what;
        EXPECT_FLOAT_EQ(knob->getPositionX(), start->getPositionX() + row.knobAt * 520.f) << row.what;
        ASSERT_NE(tickLabel(popup, 1), nullptr) << row.what;
        EXPECT_EQ(tickLabel(popup, 1)->getString(), Util::rightSizeByNumbers(row.min, 50).text) << row.what;
        EXPECT_EQ(tickLabel(popup, 2), nullptr) << row.what;
        EXPECT_EQ(find<eng::ui::Text>(popup, "lbl_server")->getString(), row.fee) << row.what;
        tap(trackPoint(popup, 0.5));
        auto* d = eng::Director::getInstance();
        d->injectTouchBegan(centreOf(knob));
        d->injectTouchMoved({trackPoint(popup, 0.7).x, centreOf(knob).y});
        d->injectTouchEnded({trackPoint(popup, 0.7).x, centreOf(knob).y});
        EXPECT_EQ(popup->amount(), row.min) << row.what;
        EXPECT_FLOAT_EQ(knob->getPositionX(), start->getPositionX() + row.knobAt * 520.f) << row.what;
        EXPECT_TRUE(okEnabled(popup)) << row.what;
        EXPECT_TRUE(tap(find<eng::ui::Button>(popup, "btn_ok")));
        EXPECT_EQ(registry->openPopup("supply"), nullptr) << row.what;
    }
    ASSERT_TRUE(waitRequests(CMD::EXCAHNGE_CHIPS, 2));
    EXPECT_EQ(requests(CMD::EXCAHNGE_CHIPS)[0]["exchange_chips"], 4'000);
    EXPECT_EQ(requests(CMD::EXCAHNGE_CHIPS)[1]["exchange_chips"], 4'000);

    // No buy-in range at all (the entry of a room without a record leaves it absent): nothing to buy.
    desk().carry_min.reset();
    desk().carry_max.reset();
    desk().carry_limit.reset();
    const auto none = openWith(rich);
    EXPECT_EQ(none->amount(), 0);
    EXPECT_FALSE(okEnabled(none));
}

// Opened from the menu without a seat: the table controller uses the seat remembered as chosen, or
// none.
TEST_F(SupplyPopup, WithoutASeatTheRequestCarriesTheRememberedSeatOrNone) {
    for (const bool remembered : {false, true}) {
        if (remembered) {
            desk().iSelectedToSetDown = 4;
        }
        const auto popup = openWith(rich);
        ASSERT_TRUE(tap(find<eng::ui::Button>(popup, "btn_ok")));
    }
    ASSERT_TRUE(waitRequests(CMD::EXCAHNGE_CHIPS, 2));
    const auto sent = requests(CMD::EXCAHNGE_CHIPS);
    EXPECT_FALSE(sent[0].contains("seat_id"));
    EXPECT_EQ(sent[1]["seat_id"], game->gameView()->getRightIndex(4));
}

// The server's refusal of the buy-in is shown with its configured text and changes nothing; the shop
// button leaves the popup open.
TEST_F(SupplyPopup, ARefusedBuyInIsShownWithItsTextAndChangesNothing) {
    Cache::instance().Config->_errorMsg[1103] = "That amount is outside the desk's range";
    desk().total_buyin_chips = 6'000;
    answer(CMD::EXCAHNGE_CHIPS, {1103});
    const auto popup = openWith(rich);
    struct ShopPlatform : TestPlatform {
        void goShop() override { ++shops; }
        int shops = 0;
    };
    const auto shop = std::make_shared<ShopPlatform>();
    ko::get().platform = shop;
    EXPECT_TRUE(tap(find<eng::ui::Button>(popup, "btn_add")));
    EXPECT_EQ(shop->shops, 1) << "the host's shop opens";
    ko::get().platform = platform;
    EXPECT_NE(registry->openPopup("supply"), nullptr);
    EXPECT_TRUE(tap(find<eng::ui::Button>(popup, "btn_ok")));
    ASSERT_TRUE(pumpUntil([&] { return !toasts.empty(); }));
    EXPECT_EQ(toasts, std::vector<std::string>{"That amount is outside the desk's range"});
    EXPECT_EQ(desk().total_buyin_chips, 6'000);
}
