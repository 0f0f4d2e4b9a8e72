// The time-bank button, the pot label, the battery and clock strip, the sit-down button, the plain
// button wrapper and the dealer marker, over small layouts like the table's, pressed with injected
// taps and polled on the hand-stepped clock.
#include "ControlsFixture.h"

#include "common/Util.h"
#include "modules/game/components/Dealer.h"
#include "modules/game/components/DeviceStatus.h"
#include "modules/game/components/TotalChipsLabel.h"
#include "modules/game/components/button/CallTime.h"
#include "modules/game/components/button/IButton.h"
#include "modules/game/components/button/UserSeatBtn.h"

#include "engine/render/Armature.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"

namespace {

// Wraps one widget's JSON in the document form that LayoutLoader reads. The widget comes back
// without a parent, so a test that taps it or needs its timers adds it to the view itself.
std::shared_ptr<eng::ui::Widget> build(const std::string& root) {
    return eng::ui::LayoutLoader::loadFromString(R"({"version": 1, "root": )" + root + "}", "widget");
}

// The panel's width of 120 enters the centring sum of the price test, and the children are looked
// up by these names, so a change here has to be carried into the tests.
constexpr const char* kCallTime = R"({"type": "Panel", "name": "pan_calltime", "position": [660, 320],
  "size": [120, 56], "children": [
  {"type": "Button", "name": "bnt_calltime", "position": [60, 28], "normal": "ui/common/btn_blue.png",
   "children": [{"type": "ImageView", "name": "img_second", "position": [26, 28]}]},
  {"type": "ImageView", "name": "img_calltimecoin", "position": [56, 28], "image": "game/icon/dealer.png"},
  {"type": "Text", "name": "lbl_calltime", "position": [88, 28], "fontSize": 18}]})";

// Tests write the room and desk records first and build the widget afterwards, because some of
// what it shows, such as the time-bank length image, is already checked right after construction.
class SmallWidgetsTest : public ControlsFixture {
protected:
    // Returns a reference into the shared cache, so what a test writes here is what the widget
    // under test reads.
    RoomInfo& room() { return Cache::instance().Config->_roomList[kRoom]; }
};

TEST_F(SmallWidgetsTest, TimeBankPriceFollowsTheUsesAndTheLengthImageTheDesk) {
    room().call_time_gold_list = {10, 20, 40};
    // The flat price differs from each list entry, so the label shows which of the two sources was
    // used.
    room().call_time_gold = 99;
    desk().call_time = 20;
    auto panel = build(kCallTime);
    view->addChild(panel);
    table::CallTime button(panel);
    const auto second = eng::ui::Widget::seekAs<eng::ui::ImageView>(panel, "img_second");
    EXPECT_EQ(second->getTexture(), GameRes::path("img_calltime_second20"));
    const auto price = eng::ui::Widget::seekAs<eng::ui::Text>(panel, "lbl_calltime");
    // The number of uses is the index into the price list: 0 gives 10 and 2 gives 40. From 3 on
    // the list of three has run out and the flat 99 applies.
    const std::pair<int64_t, std::string> uses[] = {{0, "10"}, {1, "20"}, {2, "40"}, {3, "99"}, {7, "99"}};
    for (const auto& [count, text] : uses) {
        desk().play_info.call_time_count = count;
        button.updateCallTimeCost();
        EXPECT_EQ(price->getString(), text) << count;
    }
    room().call_time_gold_list.clear();
    desk().play_info.call_time_count = 0;
    button.updateCallTimeCost();
    EXPECT_EQ(price->getString(), "99") << "an empty list takes the flat price";

    // Any length but 20 shows the 60 s image.
    for (int64_t length : {60, 30}) {
        desk().call_time = length;
        // A new button for each length, with a panel that stays out of the view because nothing is
        // tapped. The panel is reached through node().
        table::CallTime other(build(kCallTime));
        const auto img = eng::ui::Widget::seekAs<eng::ui::ImageView>(other.node(), "img_second");
        EXPECT_EQ(img->getTexture(), GameRes::path("img_calltime_second60")) << length;
    }
}

TEST_F(SmallWidgetsTest, TimeBankPriceIsCentredOnceAndAPressRaisesOneRequest) {
    room().call_time_gold = 1500;
    desk().call_time = 60;
    auto panel = build(kCallTime);
    view->addChild(panel);
    table::CallTime button(panel);
    const auto coin = eng::ui::Widget::seekByName(panel, "img_calltimecoin");
    const auto price = eng::ui::Widget::seekByName(panel, "lbl_calltime");
    const float c = coin->getContentSize().width, w = price->getContentSize().width;
    // The coin and the price are centred as one group in the 120 wide panel, then nudged by 5 and
    // -3. With a coin 30 wide and a price 50 wide the margin is 20, the coin sits at 25 and the
    // price at 47. The widths are measured, so the check does not depend on the font.
    const float margin = (120 - c - w) / 2;
    EXPECT_FLOAT_EQ(coin->getPositionX(), margin + 5);
    EXPECT_FLOAT_EQ(price->getPositionX(), margin + c - 3);

    listen(ET::USER_CALL_TIME);
    ASSERT_TRUE(tap(button.button()));
    EXPECT_EQ(count(ET::USER_CALL_TIME), 1);
    button.setBtnCanTouch(false);
    EXPECT_FALSE(tap(button.button()));
    button.setBtnCanTouch(true);
    EXPECT_TRUE(tap(button.button()));
    // Three taps but two requests: the one made while touch was off raised nothing.
    EXPECT_EQ(count(ET::USER_CALL_TIME), 2);
}

TEST_F(SmallWidgetsTest, PotLabelStoresAndShowsTheAmount) {
    auto text = eng::ui::Text::create("", "", 24);
    table::TotalChipsLabel pot(text);
    // A missing amount is stored and shown as 0.
    pot.setValue(std::nullopt);
    EXPECT_EQ(pot.getValue(), 0);
    EXPECT_EQ(text->getString(), "Pot: 0");
    pot.setValue(1234);
    EXPECT_EQ(pot.getValue(), 1234);
    EXPECT_EQ(text->getString(), "Pot: 1,234");
    // An amount beyond 32 bits. It is stored in full, while the label takes the short form of
    // Util::getFormatNumber instead of the grouped digits used for 1,234.
    pot.setValue(5'000'000'000'000);
    EXPECT_EQ(pot.getValue(), 5'000'000'000'000);
    EXPECT_EQ(text->getString(), GameTxt::format("string003", {Util::getFormatNumber(5e12).text}));
}

TEST_F(SmallWidgetsTest, BatteryAndClockArePolledEveryFiveSecondsUntilTheStripGoes) {
    auto layer = build(R"({"type": "Panel", "name": "device_layer", "size": [750, 40], "children": [
      {"type": "Text", "name": "lbl_daytime", "position": [650, 20], "fontSize": 20},
      {"type": "ImageView", "name": "img_batterybg", "position": [712, 20], "image": "game/icon/dealer.png",
       "children": [{"type": "LoadingBar", "name": "battery_slider", "position": [19, 11],
                     "image": "game/icon/dealer.png", "percent": 50}]}]})");
    view->addChild(layer);
    const auto gauge = eng::ui::Widget::seekAs<eng::ui::LoadingBar>(layer, "battery_slider");
    const auto clock = eng::ui::Widget::seekAs<eng::ui::Text>(layer, "lbl_daytime");
    // The wall clock the strip displays, held apart from the engine time that run() steps. The
    // lambda refers to this local, so moving now forward moves the displayed time.
    double now = 1'700'000'000;
    ko::setClock([&now] { return now; });
    auto strip = std::make_unique<table::DeviceStatus>(layer);

    // One below the level where the gauge turns from red to white. The two readings of this test
    // fit 10 + 0.72 * level: 19 gives 23.68 and 20 gives 24.4.
    platform->battery = 19;
    // Starting the monitor draws gauge and clock at once; the checks below run before any time has
    // been stepped.
    strip->startDeviceStatusMonitor();
    EXPECT_NEAR(gauge->getPercent(), 23.68, 1e-4);
    EXPECT_EQ(gauge->getColor(), (eng::Color3B{255, 0, 0}));
    EXPECT_EQ(clock->getString(), Util::getDigitalTime(now));

    // The level changes within the minute: the gauge is redrawn at the next poll, not before.
    platform->battery = 20;
    // 4.9 s stops just short of the first poll and the further 0.2 s passes it, which pins the
    // period to 5 s.
    run(4.9);
    EXPECT_NEAR(gauge->getPercent(), 23.68, 1e-4);
    run(0.2);
    EXPECT_NEAR(gauge->getPercent(), 24.4, 1e-4);
    EXPECT_EQ(gauge->getColor(), (eng::Color3B{255, 255, 255}));

    // A level the device cannot tell leaves the gauge; the clock still moves.
    platform->battery = -1;
    now += 120;
    run(5);
    EXPECT_NEAR(gauge->getPercent(), 24.4, 1e-4);
    EXPECT_EQ(clock->getString(), Util::getDigitalTime(now));

    // The poll ends with the strip's layer.
    layer->removeFromParent();
    // The strip object is still alive here, so it is the layer's leaving the view that ends the
    // poll, not the strip's destruction.
    EXPECT_FALSE(layer->isScheduled(table::DeviceStatus::POLL_KEY));
    // A poll that still ran would move the gauge to about 67.6. Ten seconds cover two periods.
    platform->battery = 80;
    run(10);
    EXPECT_NEAR(gauge->getPercent(), 24.4, 1e-4);
    strip.reset();
    // The installed clock refers to the local now, so it has to be replaced before the test
    // returns.
    ko::setClock({});
}

TEST_F(SmallWidgetsTest, SitDownButtonRaisesItsIndexAndHasTwoLooks) {
    listen(ET::CHECK_CHIP_TO_SET_DOWN);
    auto centre = table::UserSeatBtn::create(1);
    auto side = table::UserSeatBtn::create(4);
    // Index 1 is the bottom centre seat and 4 a side seat. The armature is added twice on purpose,
    // to show that the second call changes nothing.
    for (const auto& [button, x] : {std::pair{centre, 375.f}, std::pair{side, 100.f}}) {
        button->setPosition(x, 600);
        button->addSeatArmature();
        button->addSeatArmature();
        view->addChild(button, 10);
    }
    EXPECT_FLOAT_EQ(centre->armature()->getScale(), 1);
    EXPECT_FLOAT_EQ(side->armature()->getScale(), 0.7f);
    EXPECT_EQ(side->getChildrenCount(), 1u) << "the armature is added once";

    ASSERT_TRUE(tap(side));
    ASSERT_EQ(count(ET::CHECK_CHIP_TO_SET_DOWN), 1);
    // The event's table holds the button's index and nothing else.
    EXPECT_EQ(heardTables(ET::CHECK_CHIP_TO_SET_DOWN).front(), (nlohmann::json{{"index", 4}}));

    // With true the button takes its empty look: another picture, no armature and no touch. The
    // call without an argument further down brings back all three.
    side->updateSeatState(true);
    EXPECT_EQ(side->armature(), nullptr);
    EXPECT_EQ(side->getNormalImage(), GameRes::path("playgame_sitempty_seat"));
    EXPECT_FALSE(side->isEnabled());
    EXPECT_FALSE(tap(side));
    side->updateSeatState();
    EXPECT_NE(side->armature(), nullptr);
    EXPECT_EQ(side->getNormalImage(), GameRes::path("playgame_sitdown_seat"));
    EXPECT_TRUE(tap(side));
    // The tap on the empty look is not among the two: it raised no event.
    EXPECT_EQ(count(ET::CHECK_CHIP_TO_SET_DOWN), 2);
}

TEST_F(SmallWidgetsTest, PlainButtonWrapperKeepsOrEmptiesItsButtonAndObeysClickable) {
    const char* layout =
        R"({"type": "Button", "name": "b", "position": [375, 600], "normal": "ui/common/btn_red.png",
        "title": "hello", "children": [{"type": "ImageView", "name": "txt", "image": "game/icon/dealer.png"}]})";
    auto kept = build(layout);
    auto emptied = build(layout);
    // Only the kept button joins the view, since it is the one that gets tapped.
    view->addChild(kept);
    // The second argument keeps the children from the layout. Without it the wrapper strips the
    // button of its children and its title, as the checks on emptied show.
    table::IButton keep(kept, true);
    table::IButton plain(emptied);
    EXPECT_EQ(kept->getChildrenCount(), 1u);
    EXPECT_EQ(emptied->getChildrenCount(), 0u);
    EXPECT_EQ(std::dynamic_pointer_cast<eng::ui::Button>(emptied)->getTitleText(), "");

    int pressed = 0;
    // The callback receives the wrapper, not the engine button, so one handler can tell several
    // buttons apart.
    keep.setCallback([&](table::IButton& b) {
        EXPECT_EQ(&b, &keep);
        ++pressed;
    });
    ASSERT_TRUE(tap(kept));
    EXPECT_EQ(pressed, 1);
    keep.setEnable(false);
    EXPECT_FALSE(tap(kept));
    EXPECT_EQ(kept->getColor(), (eng::Color3B{75, 75, 75}));
    keep.show(true);
    EXPECT_FALSE(keep.clickable) << "show with an argument does not enable";
    keep.show();
    EXPECT_TRUE(keep.clickable);
    EXPECT_TRUE(tap(kept));
    EXPECT_EQ(pressed, 2);

    keep.setName({"sure", std::nullopt, std::nullopt});
    // Fields without a value leave the stored ones alone: this call sets the tag to 7 and the name
    // stays "sure".
    keep.setName({std::nullopt, 7, std::nullopt});
    EXPECT_EQ(keep.name.name, "sure");
    EXPECT_EQ(keep.name.tag, 7);

    // A number node: the sign, the digits and the unit sign, side by side, centred on the button.
    keep.changeStatus({std::nullopt, 15000, true, {}, 3});
    // Still one child: the number node has taken the place of the layout's image.
    ASSERT_EQ(kept->getChildrenCount(), 1u);
    const auto number = kept->getChildren().front();
    ASSERT_EQ(number->getChildrenCount(), 3u);
    // The middle child holds the digits. 15000 is shortened to "15" and the thousands go into the
    // unit sign after it.
    const auto digits = std::dynamic_pointer_cast<eng::Label>(number->getChildren()[1]);
    ASSERT_NE(digits, nullptr);
    EXPECT_EQ(digits->getString(), "15");
    EXPECT_FLOAT_EQ(number->getChildren()[1]->getPositionX(),
                    number->getChildren()[0]->getContentSize().width);
    // The value kept is the last field of the status, not the 15000 that is displayed.
    EXPECT_EQ(keep.value, 3);
}

// The marker is compared with a sprite loaded separately from the same picture, so new art needs
// no change here.
TEST_F(SmallWidgetsTest, DealerMarkerIsTheSizeOfItsSprite) {
    auto dealer = table::Dealer::create();
    const auto sprite = eng::Sprite::create(GameRes::path("dealer"));
    EXPECT_EQ(dealer->getContentSize(), sprite->getContentSize());
    EXPECT_FLOAT_EQ(dealer->width, sprite->getContentSize().width);
    EXPECT_FALSE(dealer->startAnimal);
}

} // namespace
