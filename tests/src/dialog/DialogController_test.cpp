// The popup registry: one popup per name (a second open returns the open one unchanged), the capped
// z-order, closing by name and all at once (also when the table is removed), the player card's
// profile request, the buy-in information's road, and the confirmation popup driven by touches.
#include "PopupFixture.h"

#include "modules/dialog/DialogView.h"
#include "modules/dialog/StraddleSetView.h"
#include "modules/dialog/SupplyInDesk.h"

#include <cstdint>
#include <limits>

using nlohmann::json;

using PopupRegistry = PopupFixture;

TEST_F(PopupRegistry, OneOpenPopupPerNameAndASecondOpenReturnsItUnchanged) {
    const auto supply = std::dynamic_pointer_cast<SupplyInDesk>(
        open(json{{"name", "supply"}, {"data", {{"seatId", 3}}}, {"zorder", GAME_LAYER_DIALOG_ZORDER_TOP}}));
    ASSERT_NE(supply, nullptr);
    EXPECT_EQ(supply->getParent(), LayerManager::get().DialogLayer.get());
    EXPECT_EQ(supply->getLocalZOrder(), GAME_LAYER_DIALOG_ZORDER_TOP);
    EXPECT_EQ(open(json{{"name", "supply"}, {"data", {{"seatId", 5}}}}), supply);
    EXPECT_EQ(supply->seatId(), 3) << "the second open's data are dropped";
    ASSERT_TRUE(waitRequests(CMD::CMD_GET_SUPPLY_CHIPS_INFO, 1));
    EXPECT_EQ(requests(CMD::CMD_GET_SUPPLY_CHIPS_INFO).size(), 1u) << "asked once, by the first open";
    EXPECT_EQ(onLayer(), 1u);

    // Unknown and missing names, and closes of popups that are not open, change nothing.
    EXPECT_EQ(open(json{{"name", "nope"}}), nullptr);
    EXPECT_EQ(open(json{{"data", {}}}), nullptr);
    EXPECT_EQ(open(json("supply")), nullptr);
    close("setting");
    close("nope");
    ko::event().dispatchEvent(ET::REMOVE_VIEW_DIALOG, json::object());
    EXPECT_EQ(onLayer(), 1u);

    close("supply");
    EXPECT_EQ(supply->getParent(), nullptr);
    EXPECT_EQ(registry->openPopup("supply"), nullptr);
    const auto again = open(json{{"name", "supply"}});
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, supply) << "a closed name opens anew";
}

TEST_F(PopupRegistry, AZOrderIsAppliedOnlyWhenANumberAnIntHoldsAndNotAboveTheCap) {
    const auto supply = open(json{{"name", "supply"}, {"zorder", GAME_LAYER_DIALOG_ZORDER_TOP}});
    const struct {
        json asked;
        int z;
    } rows[] = {{-3, -3},
                {2.7, 2},
                {10000, 10000},
                {10001, 0},
                {1e20, 0},
                {-1e20, 0},
                {std::numeric_limits<double>::quiet_NaN(), 0},
                {4294967301ULL, 0},
                {std::numeric_limits<std::uint64_t>::max(), 0},
                {std::numeric_limits<std::int64_t>::min(), 0},
                {"5", 0},
                {json(), 0}};
    for (const auto& row : rows) {
        const auto popup = open(json{{"name", "setting"}, {"zorder", row.asked}});
        ASSERT_NE(popup, nullptr) << row.asked;
        EXPECT_EQ(popup->getLocalZOrder(), row.z) << row.asked;
        close("setting");
    }
    // Equal z-orders stack in the order of opening; the buy-in popup at the cap stays on top.
    const auto setting = open(json{{"name", "setting"}, {"zorder", 10001}});
    const auto dialog = open(json{{"name", "dialog"}});
    const auto& layer = LayerManager::get().DialogLayer;
    layer->sortAllChildren();
    const auto& kids = layer->getChildren();
    ASSERT_EQ(kids.size(), 3u);
    EXPECT_EQ(kids[0], setting);
    EXPECT_EQ(kids[1], dialog);
    EXPECT_EQ(kids[2], supply);
}

// "all" closes every popup, the straddle offer's countdown included; so does the removal of the
// table (REMOVE_ALL_POPUP_WINDOW), and a resynchronisation removes the table first.
TEST_F(PopupRegistry, AllPopupsCloseOnAllAndWhenTheTableIsRemoved) {
    for (const bool byRemoval : {false, true}) {
        if (byRemoval) {
            game->show({{"name", "main"}});
        }
        const auto straddle = std::dynamic_pointer_cast<StraddleSetView>(
            open(json{{"name", "straddle"}, {"data", {{"available", 1}, {"amount", 4}, {"delayTime", 5}}}}));
        const auto supply = open(json{{"name", "supply"}, {"zorder", 10000}});
        const auto setting = open(json{{"name", "setting"}});
        const auto share = open(json{{"name", "share"}});
        ASSERT_TRUE(straddle && supply && setting && share);
        EXPECT_EQ(onLayer(), 4u);
        step(1.0);
        EXPECT_EQ(straddle->count(), 4);
        if (byRemoval) {
            game->remove();
        } else {
            close("all");
        }
        EXPECT_EQ(onLayer(), 0u) << (byRemoval ? "table removed" : "all");
        for (const auto& name : DialogController::names()) {
            EXPECT_EQ(registry->openPopup(name), nullptr) << name;
        }
        step(6.0);
        EXPECT_EQ(straddle->count(), 4) << "its countdown stopped with it";
        // Nothing left listens to the gold of the closed buy-in popup.
        EXPECT_FALSE(ko::event().hasEvent(ET::REFRESH_USER_GOLD));
    }
}

TEST_F(PopupRegistry, ThePlayerCardAsksForTheProfileEveryTimeAndShowsTheLastOneOnOneCard) {
    answer(CMD::USER_INFO, {0, "UserInfoRsp", {{"uin", 2001}, {"nick", "Lucy"}, {"gold", 7}}});
    EXPECT_EQ(open(json{{"name", "gamer"}, {"data", {{"uin", 2001}}}}), nullptr)
        << "the card opens on its answer";
    ASSERT_TRUE(waitRequests(CMD::USER_INFO, 1));
    EXPECT_EQ(requests(CMD::USER_INFO)[0], (json{{"other_uin", 2001}}));
    ASSERT_TRUE(pumpUntil([&] { return registry->openPopup("gamer") != nullptr; }));
    const auto card = registry->openPopup("gamer");
    const auto label = find<eng::ui::Text>(card, "lbl_nick");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "Lucy");

    registry->openGamerView(json{{"uin", 2002}, {"openid", "x"}});
    ASSERT_TRUE(waitRequests(CMD::USER_INFO, 2));
    step(0.1);
    EXPECT_EQ(registry->openPopup("gamer"), card) << "the open card is reused";
    EXPECT_EQ(onLayer(), 1u);

    // The own profile refreshes the own account first.
    answer(CMD::USER_INFO, {0, "UserInfoRsp", {{"uin", tablefixture::kMe}, {"nick", "me"}, {"gold", 123}}});
    registry->openGamerView(json{{"uin", tablefixture::kMe}});
    ASSERT_TRUE(waitRequests(CMD::USER_INFO, 3));
    ASSERT_TRUE(pumpUntil([&] { return Cache::instance().user->getInt("gold") == 123; }));

    // A refusal and a time-out toast the profile error and open nothing.
    close("gamer");
    answer(CMD::USER_INFO, {1001});
    registry->openGamerView(json{{"uin", 2003}});
    ASSERT_TRUE(pumpUntil([&] { return !toasts.empty(); }));
    noAnswer(CMD::USER_INFO);
    registry->openGamerView(json{{"uin", 2004}});
    ASSERT_TRUE(waitRequests(CMD::USER_INFO, 5));
    step(5.1);
    EXPECT_EQ(toasts, (std::vector<std::string>{"The player's information could not be loaded",
                                                "The player's information could not be loaded"}));
    EXPECT_EQ(registry->openPopup("gamer"), nullptr);
}

// The buy-in information reaches only an open buy-in popup; a refusal is toasted with its configured
// text and leaves the popup waiting.
TEST_F(PopupRegistry, TheBuyInInformationReachesOnlyTheOpenBuyInPopup) {
    Cache::instance().Config->_errorMsg[1107] = "The desk is closing";
    Cache::instance().Config->_errorMsg[-200] = "The network timed out";
    answer(CMD::CMD_GET_SUPPLY_CHIPS_INFO, {1107});
    const auto supply = std::dynamic_pointer_cast<SupplyInDesk>(open(json{{"name", "supply"}}));
    ASSERT_NE(supply, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return !toasts.empty(); }));
    EXPECT_EQ(toasts.back(), "The desk is closing");
    EXPECT_TRUE(supply->waiting());
    EXPECT_FALSE(supply->slider());

    noAnswer(CMD::CMD_GET_SUPPLY_CHIPS_INFO);
    ko::event().dispatchEvent(ET::GET_SUPPLY_CHIPS_INFO);
    ASSERT_TRUE(waitRequests(CMD::CMD_GET_SUPPLY_CHIPS_INFO, 2));
    step(5.1);
    EXPECT_EQ(toasts.back(), "The network timed out");

    // An answer that arrives after the popup closed is dropped.
    answer(CMD::CMD_GET_SUPPLY_CHIPS_INFO, {0, "GetSupplyChipsInfoRsp", {{"user_gold", 9}}});
    ko::event().dispatchEvent(ET::GET_SUPPLY_CHIPS_INFO);
    close("supply");
    ASSERT_TRUE(waitRequests(CMD::CMD_GET_SUPPLY_CHIPS_INFO, 3));
    step(0.2);
    EXPECT_FALSE(supply->slider());
}

TEST_F(PopupRegistry, TheConfirmationAnswersThroughItsButtonsAndItsBackdropOnlyCloses) {
    int sure = 0, cancel = 0;
    const DialogCallbacks answers{[&] { ++sure; }, [&] { ++cancel; }};
    const json withContent = {{"name", "dialog"}, {"data", {{"content", "Leave the desk now?"}}}};
    const auto ask = [&](const json& request, const DialogCallbacks& cb) {
        const auto popup = open(DialogOpen{request, cb});
        step(0.15); // popped in
        return popup;
    };

    auto popup = ask(withContent, answers);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(find<eng::ui::Text>(popup, "lbl_content")->getString(), "Leave the desk now?");
    EXPECT_TRUE(tap(find<eng::ui::Button>(popup, "btn_sure")));
    EXPECT_EQ(sure, 1);
    EXPECT_EQ(cancel, 0);
    EXPECT_EQ(registry->openPopup("dialog"), nullptr);

    popup = ask(withContent, answers);
    EXPECT_TRUE(tap(find<eng::ui::Button>(popup, "btn_cancel")));
    EXPECT_EQ(cancel, 1);
    EXPECT_EQ(registry->openPopup("dialog"), nullptr);

    // The backdrop closes without an answer; the popup's body does not close it.
    popup = ask(withContent, answers);
    EXPECT_TRUE(tap(find<eng::ui::Text>(popup, "lbl_content")));
    EXPECT_NE(registry->openPopup("dialog"), nullptr);
    EXPECT_TRUE(tap(backdrop()));
    EXPECT_EQ(registry->openPopup("dialog"), nullptr);
    EXPECT_EQ(sure + cancel, 2);

    // Without content the layout's own text stays; sure without an answer only closes.
    popup = ask(json{{"name", "dialog"}, {"data", json::object()}}, {});
    EXPECT_EQ(find<eng::ui::Text>(popup, "lbl_content")->getString(),
              "Do you really want to disband this desk?");
    EXPECT_TRUE(tap(find<eng::ui::Button>(popup, "btn_sure")));
    EXPECT_EQ(registry->openPopup("dialog"), nullptr);
    EXPECT_EQ(sure, 1);

    // An answer that opens the same popup again finds it still open, and it is closed after.
    int nested = 0;
    popup = ask(withContent, {[&] { nested += open(DialogOpen{withContent, {}}) == popup; }, {}});
    EXPECT_TRUE(tap(find<eng::ui::Button>(popup, "btn_sure")));
    EXPECT_EQ(nested, 1);
    EXPECT_EQ(onLayer(), 0u);
}

TEST_F(PopupRegistry, ThePopupsPopInAndTheStraddleOfferShowsAtOnce) {
    const auto setting = open(json{{"name", "setting"}});
    EXPECT_EQ(setting->getOpacity(), 0);
    EXPECT_FLOAT_EQ(setting->getScaleX(), 0.6f);
    step(0.05);
    EXPECT_GT(setting->getOpacity(), 0);
    EXPECT_LT(setting->getScaleX(), 1.f);
    step(0.05);
    EXPECT_EQ(setting->getOpacity(), 255);
    EXPECT_FLOAT_EQ(setting->getScaleX(), 1.f);
    close("setting");
    const auto straddle = open(json{{"name", "straddle"}, {"data", {{"available", 0}, {"delayTime", 3}}}});
    EXPECT_EQ(straddle->getOpacity(), 255);
    EXPECT_FLOAT_EQ(straddle->getScaleX(), 1.f);
    tap(backdrop());
    EXPECT_NE(registry->openPopup("straddle"), nullptr) << "no backdrop close";
}
