// The room owner's controller on the real table: its layers opened and closed by name, the settings
// push applied (toasts in their slots, the buy-in popup closed, the model, the clock), a room without
// a big blind, the time toasts by type, and a new controller at re-entry taking the old layers off.
#include "OwnerFixture.h"

using nlohmann::json;
using tablefixture::kMe;

namespace {

using HouseHolderControllerTest = OwnerFixture;

json changedEverything() {
    return {{"carry_min", 4'000'000},
            {"carry_max", 12'000'000},
            {"need_buyin_authority", 1},
            {"need_enter_authority", 1},
            {"buy_type", 4},
            {"insurance", 1},
            {"cm_data", {{"remain_time", 10'800}, {"master_uin", kMe}, {"master_name", "Owner"}}}};
}

} // namespace

TEST_F(HouseHolderControllerTest, LayersOpenOncePerNameAndCloseByNameOrAll) {
    ASSERT_TRUE(owner());
    const auto v = game->gameView();
    show({{"name", HouseHolderLayer::houseHolderMain}});
    const auto main = owner()->openLayer(HouseHolderLayer::houseHolderMain);
    ASSERT_TRUE(main);
    EXPECT_EQ(main->getParent(), v.get());
    EXPECT_EQ(main->getLocalZOrder(), HouseHolderController::RISKORDER);
    show({{"name", HouseHolderLayer::houseHolderMain}});
    EXPECT_EQ(owner()->openLayer(HouseHolderLayer::houseHolderMain), main) << "one per name";
    show({{"name", "nothing"}});
    show(json::object());
    show({{"name", HouseHolderLayer::houseHolderSet}, {"remainTime", "00:59:59"}});
    show({{"name", HouseHolderLayer::houseHolderPauseGame}});
    ASSERT_TRUE(owner()->openLayer(HouseHolderLayer::houseHolderSet));
    ASSERT_TRUE(owner()->openLayer(HouseHolderLayer::houseHolderPauseGame));

    // The clock reaches the two layers that show it.
    ko::event().dispatchEvent(ET::HOUSEHOLDER_SET_GAME_LEFTTIME, std::string("00:42:00"));
    for (const char* name : {HouseHolderLayer::houseHolderMain, HouseHolderLayer::houseHolderSet}) {
        const auto clock = owner()->openLayer(name)->widget<eng::ui::Text>("label_counttime");
        ASSERT_TRUE(clock);
        EXPECT_EQ(clock->getString(), "00:42:00") << name;
    }

    ko::event().dispatchEvent(ET::REMOVE_HOUSEHOLDER_LAYER, json{{"name", HouseHolderLayer::houseHolderSet}});
    EXPECT_FALSE(owner()->openLayer(HouseHolderLayer::houseHolderSet));
    EXPECT_TRUE(owner()->openLayer(HouseHolderLayer::houseHolderMain));
    ko::event().dispatchEvent(ET::REMOVE_HOUSEHOLDER_LAYER, json{{"name", HouseHolderLayer::houseHolderSet}});
    ko::event().dispatchEvent(ET::REMOVE_HOUSEHOLDER_LAYER, json::object());
    for (const char* name : HouseHolderController::listName()) {
        EXPECT_FALSE(owner()->openLayer(name)) << name;
        EXPECT_FALSE(v->getChildByName(name)) << name;
    }
}

// Range, time, entry and buy-in approval, each in its slot; the popup with the old range closes with
// the first; the model, the open layer's lines and the clock change at once.
TEST_F(HouseHolderControllerTest, FourChangesToastInTheirSlotsAndTheModelTakesThePushAtOnce) {
    show({{"name", HouseHolderLayer::houseHolderMain}});
    const auto main =
        std::dynamic_pointer_cast<HouseHolderMain>(owner()->openLayer(HouseHolderLayer::houseHolderMain));
    ASSERT_TRUE(main);
    toasts.clear();
    settings(changedEverything());
    EXPECT_EQ(desk().carry_min, 4'000'000);
    EXPECT_EQ(desk().need_buyin_authority, 1);
    EXPECT_EQ(desk().insurance, 1);
    EXPECT_EQ(desk().getCustomizeInfo().remain_time, 10'800);
    EXPECT_EQ(main->widget<eng::ui::Text>("lbl_text5")->getString(), "4000000") << "relabelled";
    EXPECT_EQ(main->widget<eng::ui::Text>("label_counttime")->getString(), "03:00:00")
        << "the clock restarted";
    EXPECT_TRUE(GameViewProbe{*game->gameView()}._Authority()) << "buy-ins now wait for the owner";
    EXPECT_TRUE(toasts.empty());

    const std::vector<std::string> expected = {
        GameTxt::format("householder_changegbuyin", {"2", "6"}),
        formatText(GameTxt::text("householder_delayrules2") + "s", {"2"}),
        GameTxt::format("householder_shouquanjinru", {GameTxt::text("householder_uplock")}),
        GameTxt::format("householder_shouquandairu", {GameTxt::text("householder_uplock")}),
    };
    const double slots[] = {0.1, 1.6, 3.1, 4.6};
    double at = 0;
    for (size_t i = 0; i < 4; ++i) {
        step(slots[i] - 0.05 - at);
        EXPECT_EQ(toasts.size(), i) << "before slot " << slots[i];
        step(0.1);
        at = slots[i] + 0.05;
        ASSERT_EQ(toasts.size(), i + 1) << "at slot " << slots[i];
        EXPECT_EQ(closed.size(), 1u);
    }
    EXPECT_EQ(toasts, expected);
    EXPECT_EQ(closed, std::vector<std::string>{DialogName::supply});
}

TEST_F(HouseHolderControllerTest, APushThatChangesNothingToastsNothingAndStillUpdatesTheModel) {
    toasts.clear();
    json same = {{"carry_min", 2'000'000},
                 {"carry_max", 6'000'000},
                 {"need_buyin_authority", 0},
                 {"need_enter_authority", 0},
                 {"buy_type", 1},
                 {"need_multiplecard", 1},
                 {"cm_data", {{"remain_time", 99}, {"master_uin", kMe}}}};
    settings(same);
    step(6);
    EXPECT_TRUE(toasts.empty());
    EXPECT_TRUE(closed.empty());
    EXPECT_EQ(desk().need_multiplecard, 1);
    EXPECT_FALSE(GameViewProbe{*game->gameView()}._Authority());
}

// The time toast by type: 2 its own text, 3 one hour (no plural), 4 to 7 hours, above 7 the hours of
// the configured row, nothing without one.
TEST_F(HouseHolderControllerTest, TimeToastsByBuyType) {
    Cache::instance().Config->deskdelay_sheets = {{9, 6, 30}};
    const std::string hours = GameTxt::text("householder_delayrules2");
    const struct {
        int type;
        std::optional<std::string> text;
    } rows[] = {
        {2, GameTxt::text("householder_delayrules1")}, {3, formatText(hours, {"1"})},
        {4, formatText(hours + "s", {"2"})},           {7, formatText(hours + "s", {"5"})},
        {9, formatText(hours + "s", {"6"})},           {12, std::nullopt},
    };
    for (const auto& r : rows) {
        toasts.clear();
        json body = {{"carry_min", 2'000'000},    {"carry_max", 6'000'000},
                     {"need_buyin_authority", 0}, {"need_enter_authority", 0},
                     {"buy_type", r.type},        {"cm_data", {{"master_uin", kMe}}}};
        settings(body);
        step(0.2);
        if (r.text) {
            ASSERT_EQ(toasts.size(), 1u) << r.type;
            EXPECT_EQ(toasts[0], *r.text) << r.type;
        } else {
            EXPECT_TRUE(toasts.empty()) << r.type;
        }
    }
}

// Without a big blind the range toast is left out instead of dividing by it; the old popup still
// closes, and the next change takes the first slot after it.
TEST_F(HouseHolderControllerTest, ARoomWithoutABigBlindLeavesTheRangeToastOut) {
    Cache::instance().Config->_roomList[10009].big_blind = 0;
    toasts.clear();
    json body = changedEverything();
    body["buy_type"] = 1;
    body["need_buyin_authority"] = 0;
    settings(body);
    step(0.2);
    EXPECT_TRUE(toasts.empty());
    EXPECT_EQ(closed, std::vector<std::string>{DialogName::supply});
    step(1.5);
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_EQ(toasts[0], GameTxt::format("householder_shouquanjinru", {GameTxt::text("householder_uplock")}));
}

// A new own entry makes a new controller: the layers of the old one leave the table, and the new one
// opens its own.
TEST_F(HouseHolderControllerTest, ANewControllerTakesThePredecessorsLayersOff) {
    show({{"name", HouseHolderLayer::houseHolderMain}});
    show({{"name", HouseHolderLayer::houseHolderSet}});
    const std::weak_ptr<HouseHolderView> old = owner()->openLayer(HouseHolderLayer::houseHolderMain);
    ASSERT_FALSE(old.expired());
    const auto before = owner();
    enterOwn({{"cm_data", {{"master_uin", kMe}}}});
    ASSERT_NE(owner(), before);
    const auto v = game->gameView();
    EXPECT_FALSE(v->getChildByName(HouseHolderLayer::houseHolderMain));
    EXPECT_FALSE(v->getChildByName(HouseHolderLayer::houseHolderSet));
    EXPECT_TRUE(old.expired() || !old.lock()->getParent());
    show({{"name", HouseHolderLayer::houseHolderMain}});
    EXPECT_TRUE(owner()->openLayer(HouseHolderLayer::houseHolderMain));
}

// The desk clock runs from the own entry; a layer opened later shows the time left at once, without
// waiting for the next tick, and counts on with the table's clock.
TEST_F(HouseHolderControllerTest, ALayerOpensOnTheDesksClockAndCountsOn) {
    const auto clockOf = [this](const char* name) {
        const auto layer = owner()->openLayer(name);
        const auto clock = layer ? layer->widget<eng::ui::Text>("label_counttime") : nullptr;
        return clock ? clock->getString() : std::string("no clock");
    };
    const auto tableClock = [this] {
        return eng::ui::Widget::seekAs<eng::ui::Text>(game->gameView()->gui, "lbl_desk_time")->getString();
    };
    // Straight after the entry, before any tick: the controller made at the entry has the clock.
    show({{"name", HouseHolderLayer::houseHolderMain}});
    EXPECT_EQ(clockOf(HouseHolderLayer::houseHolderMain), "01:00:00");
    ko::event().dispatchEvent(ET::REMOVE_HOUSEHOLDER_LAYER, json::object());
    step(2.0); // two ticks
    ASSERT_EQ(tableClock(), "00:59:58");
    show({{"name", HouseHolderLayer::houseHolderMain}});
    EXPECT_EQ(clockOf(HouseHolderLayer::houseHolderMain), "00:59:58");
    step(0.5);
    show({{"name", HouseHolderLayer::houseHolderSet}});
    EXPECT_EQ(clockOf(HouseHolderLayer::houseHolderSet), "00:59:58");
    step(1.0);
    for (const char* name : {HouseHolderLayer::houseHolderMain, HouseHolderLayer::houseHolderSet}) {
        EXPECT_EQ(clockOf(name), tableClock()) << name;
        EXPECT_EQ(clockOf(name), "00:59:57") << name;
    }
}
