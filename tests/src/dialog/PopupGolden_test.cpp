// Each popup drawn by the software renderer over the table felt, as a player sees it once it has
// popped in, compared with its checked-in picture (tests/src/dialog/golden; TEXAS_UPDATE_GOLDEN=1
// rewrites them: look at them first). The table view itself is hidden, so that only the popup is
// judged.
#include "PopupFixture.h"

#include "support/GoldenImage.h"

#include "engine/render/Sprite.h"
#include "modules/Authority/AuthorityController.h"
#include "modules/dialog/DialogSetting.h"
#include "modules/dialog/SupplyInDesk.h"

using nlohmann::json;

namespace {

// Shared staging for the pictures: SetUp puts a fixed room, account and background in place,
// show() opens a popup through the table's own event, and supply() also scripts the server's
// figures, so that a picture changes only when the popup's drawing does.
class PopupPicture : public PopupFixture {
protected:
    void SetUp() override {
        PopupFixture::SetUp();
        // A fatal failure inside the base SetUp only returns from that function, so without this
        // check the lines below would use a table that was not fully built.
        if (HasFatalFailure()) {
            return;
        }
        LayerManager::get().GameLayer->setVisible(false);
        auto felt = eng::Sprite::create(GameRes::path("game_bg_portrait"));
        felt->setAnchorPoint({0, 0});
        // Order -1 keeps the felt beneath whatever else the scene draws at the default order 0.
        scene->addChild(felt, -1);
        useBuyInRoom(2'000, 10'000, 2'000, 54'321);
    }
    // Gives null when the event returns no popup. The 0.15 s step lets the pop-in finish; an
    // earlier frame would catch the popup part way.
    std::shared_ptr<DialogPopup> show(const std::any& request) {
        auto p = open(request);
        step(0.15);
        return p;
    }
    std::shared_ptr<SupplyInDesk> supply(const json& info, double fraction) {
        // The answer is scripted before the popup opens, since the pump below waits for the popup
        // to stop waiting for it; the fraction is chosen only after these figures have arrived.
        answer(CMD::CMD_GET_SUPPLY_CHIPS_INFO, {0, "GetSupplyChipsInfoRsp", info});
        auto p = std::dynamic_pointer_cast<SupplyInDesk>(show(json{{"name", "supply"}, {"zorder", 10000}}));
        EXPECT_TRUE(pumpUntil([&] { return p && !p->waiting(); }));
        p->select(fraction);
        return p;
    }
};

} // namespace

TEST_F(PopupPicture, Confirmation) {
    // The text mixes Latin and Chinese, so the picture covers both kinds of glyph in one label.
    show(DialogOpen{
        json{{"name", "dialog"},
             {"data", {{"content", "Leave the desk now? Your hand will be folded. 现在离开牌桌？"}}}},
        {}});
    golden::expectMatches(scene, "tests/src/dialog/golden/dialog.png", "popup_dialog", 375, 667);
}

TEST_F(PopupPicture, Settings) {
    const auto s = std::dynamic_pointer_cast<DialogSetting>(show(json{{"name", "setting"}}));
    ASSERT_NE(s, nullptr);
    s->setSwitch(DialogSetting::SOUND_EFFECTS, 0);
    golden::expectMatches(scene, "tests/src/dialog/golden/setting.png", "popup_setting", 375, 667);
}

TEST_F(PopupPicture, BuyIn) {
    supply({{"user_gold", 1'000'000}, {"max_supplement", 10'000}}, 0.5);
    golden::expectMatches(scene, "tests/src/dialog/golden/supply.png", "popup_supply", 375, 667);
}

TEST_F(PopupPicture, BuyInWithItsWarning) {
    // Here the account holds less than the largest supplement, 8,000 against 10,000, while the
    // plain buy-in picture has 1,000,000; at this fraction the OK button must go unlit.
    const auto p = supply({{"user_gold", 8'000}, {"max_supplement", 10'000}}, 0.75);
    EXPECT_FALSE(find<eng::ui::Button>(p, "btn_ok")->isBright());
    golden::expectMatches(scene, "tests/src/dialog/golden/supply_warning.png", "popup_supply_warning", 375,
                          667);
}

TEST_F(PopupPicture, StraddleOffer) {
    // The countdown first drops after a full second, so the 0.15 s step in show() leaves it at 3
    // in the picture.
    show(json{{"name", "straddle"}, {"data", {{"available", 1}, {"amount", 40}, {"delayTime", 3}}}});
    golden::expectMatches(scene, "tests/src/dialog/golden/straddle.png", "popup_straddle", 375, 667);
}

TEST_F(PopupPicture, ShareSheet) {
    show(json{{"name", "share"}});
    golden::expectMatches(scene, "tests/src/dialog/golden/share_sheet.png", "popup_share_sheet", 375, 667);
}

// The player card of another player, seated beside the player (the emoticons lit, "@" shown), with
// a voice introduction; and the own card with its best hand.
TEST_F(PopupPicture, PlayerCards) {
    // Both elements must have one type for the braced list to compile, hence the explicit int64_t.
    // Each user goes into the desk's user map and its current list, at seats 0 and 3.
    for (int64_t uin : {tablefixture::kMe, int64_t{2001}}) {
        DeskUser u;
        u.uin = uin;
        u.seatid = uin == 2001 ? 3 : 0;
        u.status = 1020;
        desk()._user[uin] = u;
        desk()._currentList.push_back(uin);
    }
    // The outer list becomes a JSON array because its elements are objects, not pairs starting
    // with a string; each inner list of such pairs becomes an object.
    const json expressions = {{{"id", 1}, {"price", 10}},
                              {{"id", 2}, {"price", 20}},
                              {{"id", 3}, {"price", 30}},
                              {{"id", 4}, {"price", 40}},
                              {{"id", 5}, {"price", 50}}};
    // The voice_time=4 ending makes this a valid introduction of 4 seconds by the card's voice
    // rule.
    const json other = {{"uin", 2001},
                        {"nick", "Bot 1"},
                        {"gold", 9'876'543},
                        {"sex", 0},
                        {"play_times", 12},
                        {"ruchi_ratio", 58},
                        {"ruchi_win_ratio", 43},
                        {"tanpai_ratio", 25},
                        {"is_friend", 0},
                        {"voice_url", "http://127.0.0.1:1/voice/bot_hello.amr?voice_time=4"},
                        {"expressions", expressions}};
    answer(CMD::USER_INFO, {0, "UserInfoRsp", other});
    registry->openGamerView(json{{"uin", 2001}});
    // The card opens only once the profile has arrived, so the test pumps until the registry knows
    // it and then steps through the pop-in.
    ASSERT_TRUE(pumpUntil([&] { return registry->openPopup("gamer") != nullptr; }));
    step(0.15);
    golden::expectMatches(scene, "tests/src/dialog/golden/card_other.png", "popup_card_other", 375, 667);
    // Without this close the wait for the own card would succeed at once on the card still open,
    // and the picture could show the other player's profile.
    close("gamer");

    // This profile has neither expressions nor a voice introduction; the five history cards fill
    // the card's lower part instead.
    const json own = {{"uin", tablefixture::kMe}, {"nick", "Player 1 玩家"},
                      {"gold", 123'456},          {"sex", 1},
                      {"play_times", 3},          {"ruchi_ratio", 67},
                      {"ruchi_win_ratio", 50},    {"tanpai_ratio", 33},
                      {"is_friend", 0},           {"max_history_cards", {51, 47, 43, 39, 35}}};
    answer(CMD::USER_INFO, {0, "UserInfoRsp", own});
    registry->openGamerView(json{{"uin", tablefixture::kMe}});
    ASSERT_TRUE(pumpUntil([&] { return registry->openPopup("gamer") != nullptr; }));
    step(0.15);
    golden::expectMatches(scene, "tests/src/dialog/golden/card_own.png", "popup_card_own", 375, 667);
}

// The banner of a waiting buy-in once it slid down and counted a second, with a refusal image at full
// size over the table.
TEST_F(PopupPicture, AuthorizationPrompts) {
    auto table = eng::Node::create();
    table->setContentSize(eng::Director::getInstance()->getWinSize());
    scene->addChild(table);
    const auto prompts = AuthorityController::create(table);
    ko::event().dispatchEvent(ET::SHOW_AUTHORITY_REQUEST_DIALOG, json{{"timer", 60}});
    // The banner starts at 60 and has counted once after 1.25 s. The later 0.25 s brings the total
    // to 1.5 s, still short of the second count, so the number in the picture does not hang on a
    // tick's edge.
    step(1.25);
    ko::event().dispatchEvent(ET::SHOW_AUTHORITY_REFUSE_DIALOG);
    step(0.25);
    golden::expectMatches(scene, "tests/src/dialog/golden/authority.png", "popup_authority", 375, 667);
}
