// The in-game menu: its items by desk, their states by the player's seat and hand, each item pressed
// with an injected tap at its on-screen point (the confirmation through the real popup registry), the
// desk query against a scripted server, the slides on the hand-stepped clock, and its picture.
#include "ControlsFixture.h"

#include "modules/dialog/DialogController.h"
#include "modules/game/components/Menu.h"
#include "modules/riskcontrol/RiskEvents.h"
#include "res/config/CMD.h"
#include "res/config/GameStatus.h"
#include "support/GoldenImage.h"

#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <atomic>

using table::Menu;

namespace {

// Drives the in-game menu from outside. A test sets up the desk, makes a menu, presses an item by
// its id, and then compares three records: the events heard, the calls the host noted, and how
// often the menu reported that it closed. A test that changes the desk does so before making the
// menu it checks. Slides and popups advance only as run() steps the clock, while the desk query is
// answered from a server thread, so that test waits with pumpIo().
class MenuTest : public ControlsFixture {
protected:
    void SetUp() override {
        ControlsFixture::SetUp();
        // The tests read these events through count() and heardTables(), some of them to show that
        // nothing was sent, so an event checked that way belongs in this list.
        for (int id : {ET::GAME_MENU_ACTION, ET::OPEN_VIEW_DIALOG, ET::SHOW_RISKCONTROLE_LAYER,
                       ET::SHOW_HOUSEHOLDER_LAYER, ET::GLOBAL_TOAST}) {
            listen(id);
        }
    }
    // The player seated with that status, one other player seated, a hand running or not.
    void seat(int status, bool gaming = true) {
        // Starting from a fresh record means nothing is carried over when a test changes the own
        // player beforehand; only uin and status then differ from the defaults.
        desk()._user[kMe] = DeskUser{};
        desk()._user[kMe].uin = kMe;
        desk()._user[kMe].status = status;
        desk()._user[2002].uin = 2002;
        desk()._user[2002].status = UserStatus::USER_STATE_INGAME;
        // The menu treats the player as seated by this list, not by the record alone: the all-in
        // test takes kMe out of it while the record still says all-in, and leaving is allowed
        // again.
        desk()._currentList = {kMe, 2002};
        desk().isGaming = gaming;
    }
    // A menu opened as the table view opens it; the slide has finished.
    std::shared_ptr<Menu> open() {
        // The first argument is the closing callback, the second the host whose calls the tests
        // read back. Tests that look only at layout or sliding pass neither.
        auto menu = Menu::create({[this] { ++closed; }, host});
        view->addChild(menu, GameView::MENU_ZORDER);
        menu->show();
        // The slide must be over before an item is pressed, because the tap goes to the place
        // where the item stands on the screen.
        run(0.15);
        return menu;
    }
    // The result tells whether the item took the touch, not whether its action ran: a watcher's
    // disabled item gives false, while a grey item that only raises a toast gives true.
    bool press(const std::shared_ptr<Menu>& menu, int id) { return tap(menu->item(id)); }

    // Counts the closings of all menus opened in one test and is not reset between them, so three
    // menus closed by three presses give 3.
    int closed = 0;
};

TEST_F(MenuTest, FiveItemsOrSixOnDesksWithAnAllInOption) {
    auto plain = Menu::create({});
    EXPECT_EQ(plain->items(), (std::vector<int>{1, 2, 3, 6, 7}));
    // The height is 110 for each item plus 28: five items give 578, six would give 688.
    EXPECT_EQ(plain->getContentSize(), (eng::Size{305, 5 * 110 + 28}));
    // Counted from the top, item n stands at y = items * 110 + 52 - n * 110. With five items the
    // first is at 492 and the fifth at 52; with six the fourth is at 712 - 440 = 272.
    EXPECT_EQ(plain->item(Menu::MENUITEM_BACK)->getPosition(), (eng::Vec2{-24, 5 * 110 + 52 - 110}));
    EXPECT_EQ(plain->item(Menu::MENUITEM_SETTINE)->getPosition(), (eng::Vec2{-24, 5 * 110 + 52 - 550}));
    // Each option alone must add the sixth item, so all three are cleared before the one under
    // test is set through its member pointer.
    for (auto option : {&Desk::insurance, &Desk::need_multiplecard, &Desk::need_protocolpool}) {
        desk().insurance = desk().need_multiplecard = desk().need_protocolpool = 0;
        desk().*option = 1;
        auto risky = Menu::create({});
        EXPECT_EQ(risky->items(), (std::vector<int>{1, 2, 3, 5, 6, 7}));
        EXPECT_EQ(risky->item(Menu::MENUITEM_RISK)->getPositionY(), 6 * 110 + 52 - 4 * 110) << "fourth";
    }
    // The owner's information item has its own picture for the others.
    desk()._customize_info.master_uin = 2002;
    // The picture depends on whether master_uin is the own player, so a new menu is made after
    // each change of owner.
    const auto other =
        std::dynamic_pointer_cast<eng::ui::Button>(Menu::create({})->item(Menu::MENUITEM_HOUSEHOLDER));
    EXPECT_EQ(other->getNormalImage(), "game/menu/item_6_house_6.png");
    desk()._customize_info.master_uin = kMe;
    const auto owner =
        std::dynamic_pointer_cast<eng::ui::Button>(Menu::create({})->item(Menu::MENUITEM_HOUSEHOLDER));
    EXPECT_EQ(owner->getNormalImage(), "game/menu/item_6.png");
}

TEST_F(MenuTest, SlidesDownFromTheTopEdgeAndBackUp) {
    auto menu = Menu::create({});
    view->addChild(menu, GameView::MENU_ZORDER);
    const float H = director().getWinSize().height;
    menu->show();
    EXPECT_EQ(menu->getPosition(), (eng::Vec2{35, H}));
    run(0.15);
    // At rest the menu's top edge is 30 below the top of the window: with five items y ends at H -
    // 608.
    EXPECT_FLOAT_EQ(menu->getPositionY(), H - 30 - menu->getContentSize().height);
    menu->hide();
    run(0.15);
    EXPECT_EQ(menu->getParent(), nullptr) << "removed after the slide";
}

TEST_F(MenuTest, AWatcherCannotStandUpOrTopUp) {
    auto menu = open();
    EXPECT_FALSE(menu->isItemEnabled(Menu::MENUITEM_STANDUP));
    EXPECT_FALSE(menu->isItemEnabled(Menu::MENUITEM_SUPPLY));
    EXPECT_FALSE(press(menu, Menu::MENUITEM_STANDUP)) << "untouchable";
    EXPECT_FALSE(press(menu, Menu::MENUITEM_SUPPLY));
    for (int id : {Menu::MENUITEM_BACK, Menu::MENUITEM_HOUSEHOLDER, Menu::MENUITEM_SETTINE}) {
        EXPECT_TRUE(menu->isItemEnabled(id)) << id;
    }
    EXPECT_EQ(closed, 0);
    // With no seat in the hand there is nothing to confirm, so a single press sends the exit,
    // marks it on the host and closes the menu.
    ASSERT_TRUE(press(menu, Menu::MENUITEM_BACK));
    EXPECT_EQ(heardTables(ET::GAME_MENU_ACTION),
              (std::vector<nlohmann::json>{{{"send", true}, {"type", "exit"}}}));
    EXPECT_EQ(host->ops(), (std::vector<std::string>{"setSelfExit"}));
    EXPECT_EQ(closed, 1);
}

TEST_F(MenuTest, WaitingForTheNextHandLeavesAndStandsUpWithoutAsking) {
    // The hand is running here, since seat() sets isGaming by default. It is the ready status that
    // spares the player the question.
    seat(UserStatus::USER_STATE_READY);
    auto menu = open();
    EXPECT_TRUE(menu->isItemEnabled(Menu::MENUITEM_STANDUP));
    EXPECT_TRUE(menu->isItemEnabled(Menu::MENUITEM_SUPPLY));
    ASSERT_TRUE(press(menu, Menu::MENUITEM_STANDUP));
    EXPECT_EQ(heardTables(ET::GAME_MENU_ACTION), (std::vector<nlohmann::json>{{{"type", "stand"}}}));
    EXPECT_EQ(host->ops(), (std::vector<std::string>{"updateMyDeskChips"}));
    EXPECT_EQ(count(ET::OPEN_VIEW_DIALOG), 0);
    EXPECT_EQ(closed, 1);
}

TEST_F(MenuTest, InARunningHandLeavingAndStandingUpAskFirst) {
    // The controller must exist before the first press, since it is what turns the menu's request
    // into the popup looked up below; it is removed at the end of the test.
    const auto dialogs = DialogController::make();
    seat(UserStatus::USER_STATE_INGAME);
    auto menu = open();
    ASSERT_TRUE(press(menu, Menu::MENUITEM_BACK));
    EXPECT_EQ(closed, 1) << "the menu closes; the confirmation outlives it";
    EXPECT_EQ(count(ET::GAME_MENU_ACTION), 0);
    const auto popup = dialogs->openPopup("dialog");
    ASSERT_NE(popup, nullptr);
    const auto content = eng::ui::Widget::seekAs<eng::ui::Text>(popup, "lbl_content");
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->getString(), GameTxt::text("game_exit_content"));
    run(0.2); // the pop-in
    ASSERT_TRUE(tap(eng::ui::Widget::seekByName(popup, "btn_cancel")));
    run(0.2);
    EXPECT_EQ(count(ET::GAME_MENU_ACTION), 0) << "cancelled: the player stays";
    EXPECT_EQ(host->count("setSelfExit"), 0);

    menu = open();
    ASSERT_TRUE(press(menu, Menu::MENUITEM_BACK));
    run(0.2);
    const auto again = dialogs->openPopup("dialog");
    ASSERT_NE(again, nullptr);
    ASSERT_TRUE(tap(eng::ui::Widget::seekByName(again, "btn_sure")));
    EXPECT_EQ(heardTables(ET::GAME_MENU_ACTION),
              (std::vector<nlohmann::json>{{{"send", true}, {"type", "exit"}}}));
    EXPECT_EQ(host->ops(), (std::vector<std::string>{"setSelfExit"}));

    // The exit sent above is still recorded, and the comparison below takes the whole list, so
    // without this the stand-up would come second and fail it.
    heard.clear();
    run(0.2);
    menu = open();
    ASSERT_TRUE(press(menu, Menu::MENUITEM_STANDUP));
    run(0.2);
    const auto stand = dialogs->openPopup("dialog");
    ASSERT_NE(stand, nullptr);
    EXPECT_EQ(eng::ui::Widget::seekAs<eng::ui::Text>(stand, "lbl_content")->getString(),
              GameTxt::text("game_stand_content"));
    ASSERT_TRUE(tap(eng::ui::Widget::seekByName(stand, "btn_sure")));
    EXPECT_EQ(heardTables(ET::GAME_MENU_ACTION), (std::vector<nlohmann::json>{{{"type", "stand"}}}));
    dialogs->remove();
}

TEST_F(MenuTest, WhileTheOwnAllInHandPlaysOutLeavingAndStandingUpOnlyToast) {
    seat(UserStatus::USER_STATE_ALLIN);
    // The all-in status is combined with this desk setting to get the state under test, in which
    // the two items turn grey yet still take touches.
    desk().reverse_show_cards_order = 1;
    auto menu = open();
    EXPECT_FALSE(menu->isItemEnabled(Menu::MENUITEM_BACK));
    EXPECT_FALSE(menu->isItemEnabled(Menu::MENUITEM_STANDUP));
    EXPECT_TRUE(menu->notStandUp);
    for (int id : {Menu::MENUITEM_BACK, Menu::MENUITEM_STANDUP}) {
        ASSERT_TRUE(press(menu, id)) << "grey but still touchable: " << id;
    }
    EXPECT_EQ(count(ET::GAME_MENU_ACTION), 0);
    // Two presses, one on each grey item, give two equal toasts.
    EXPECT_EQ(heardTables(ET::GLOBAL_TOAST),
              (std::vector<nlohmann::json>(2, {{"txt", GameTxt::text("risk_pleasebackafterendgame")}})));
    EXPECT_EQ(closed, 0) << "the menu stays open";
    EXPECT_TRUE(host->writes.empty());

    // Watching such a hand changes nothing.
    desk()._currentList = {2002, 3003};
    // The own record is still all-in at this point; only the list of seated players has changed.
    auto watching = open();
    EXPECT_FALSE(watching->notStandUp);
    EXPECT_TRUE(watching->isItemEnabled(Menu::MENUITEM_BACK));
}

TEST_F(MenuTest, TopUpSettingsAndRulesOpenTheirScreens) {
    seat(UserStatus::USER_STATE_READY);
    // Adds the rules item, which a desk without any of the three options does not have, so the
    // third press would find nothing to tap.
    desk().insurance = 1;
    ASSERT_TRUE(press(open(), Menu::MENUITEM_SUPPLY));
    ASSERT_TRUE(press(open(), Menu::MENUITEM_SETTINE));
    ASSERT_TRUE(press(open(), Menu::MENUITEM_RISK));
    // The list holds two entries for three presses because the rules go out through an event of
    // their own, checked next.
    EXPECT_EQ(heardTables(ET::OPEN_VIEW_DIALOG),
              (std::vector<nlohmann::json>{{{"name", "supply"}, {"zorder", 10000}}, {{"name", "setting"}}}));
    // Asserted rather than expected, because front() on an empty list is undefined.
    ASSERT_EQ(count(ET::SHOW_RISKCONTROLE_LAYER), 1);
    EXPECT_EQ(heardTables(ET::SHOW_RISKCONTROLE_LAYER).front()["name"], RiskPanelName::riskRules);
    EXPECT_EQ(closed, 3);
}

TEST_F(MenuTest, TheDeskQueryOpensTheInformationLayerOnlyWhenAnswered) {
    // The server answers the queries in turn: accepted, refused, accepted. Each answer is chosen on
    // the server's thread by the query's place, not by a value the test changes while it answers.
    std::atomic<int> queries{0};
    startNet([this, &queries](const ferry::Frame& req) -> std::vector<ferry::Frame> {
        if (req.cmd != CMD::CMD_QUERY_DESK_REQ) {
            return {};
        }
        // The count is raised before the comparison: the first query sees 1 and gets 0, the second
        // sees 2 and gets 1007, the third sees 3 and gets 0.
        const int ret = ++queries == 2 ? 1007 : 0;
        ferry::Frame answer{req.cmd, req.seq, ret, 0, ""};
        if (ret == 0) {
            answer.body = serialized("QueryDeskRsp", {{"need_buyin_authority", 1}, {"carry_min", 200}});
        }
        return {answer};
    });
    ASSERT_TRUE(press(open(), Menu::MENUITEM_HOUSEHOLDER));
    EXPECT_EQ(closed, 1) << "the menu closes before the answer";
    // The answer comes from another thread, so the event loop is pumped until the layer has been
    // asked for; checking straight after the press would be too early.
    ASSERT_TRUE(pumpIo([&] { return count(ET::SHOW_HOUSEHOLDER_LAYER) == 1; }));
    EXPECT_EQ(heardTables(ET::SHOW_HOUSEHOLDER_LAYER).front(), (nlohmann::json{{"name", "houseHolderMain"}}));
    ASSERT_EQ(host->count("updateQueryDeskInfo"), 1);
    EXPECT_TRUE(host->last("updateQueryDeskInfo").args["valid"]);

    ASSERT_TRUE(press(open(), Menu::MENUITEM_HOUSEHOLDER));
    // A query answered after the refusal shows that the refusal has been handled: it opened nothing.
    ASSERT_TRUE(press(open(), Menu::MENUITEM_HOUSEHOLDER));
    ASSERT_TRUE(pumpIo([&] { return host->count("updateQueryDeskInfo") == 2; }));
    // One layer each for the first and third queries; had the refusal opened one too, there would
    // be three.
    EXPECT_EQ(count(ET::SHOW_HOUSEHOLDER_LAYER), 2);
    EXPECT_EQ(count(ET::GLOBAL_TOAST), 0) << "a failed query shows nothing";
    EXPECT_EQ(queries, 3);
}

TEST_F(MenuTest, TheOpenMenuMatchesItsGoldenPicture) {
    auto felt = eng::Sprite::create(GameRes::path("game_bg_portrait"));
    felt->setAnchorPoint({0, 0});
    view->addChild(felt, -1);
    // A ready player leaves standing up and topping up enabled, and the insurance option adds the
    // sixth item, so the picture shows the full menu with those items in their normal state.
    seat(UserStatus::USER_STATE_READY, false);
    desk().insurance = 1;
    open();
    golden::expectMatches(scene, "tests/src/game/golden/menu.png", "menu", 375, 667);
}

} // namespace
