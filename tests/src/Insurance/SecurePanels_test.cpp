// The insurance pool module over its shipped layouts on the dialog layer: the controller's icon and
// panel registry, the purchase panel's premium slider, outs and countdown, the list panel's gate and
// odds table, the insurer's panel, the investment and top-up ranges and the rules. The module's events
// have no handler (it is dormant): the tests hear them. Touches are injected, the clock stepped.
#include "SecureFixture.h"

#include "engine/render/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ListView.h"
#include "modules/Insurance/SecureBuy.h"
#include "modules/Insurance/SecureList.h"
#include "modules/Insurance/SecureSupply.h"
#include "modules/Insurance/SecureTips.h"

// Besides the panels on the dialog layer these tests need the icon node, which the controller
// shows, hides and redraws. controller() builds both, and iconNode refers to the node of the
// latest call.
class SecurePanelsTest : public SecureFixture {
protected:
    // The icon node with its button, on the table view.
    std::shared_ptr<SecureController> controller(int64_t insurance = 1, int64_t applied = 1,
                                                 int64_t valid = 0) {
        // Each call adds a fresh node to the view and leaves earlier ones there. The button's name
        // matters, as icon() looks it up by that name.
        iconNode = eng::ui::Widget::create();
        iconNode->setContentSize({80, 80});
        iconNode->setPosition(100, 200);
        auto button = eng::ui::Button::create();
        button->setName("btn_insurance");
        iconNode->addChild(button);
        view->addChild(iconNode);
        return std::make_shared<SecureController>(
            SecureController::Params{iconNode, view, insurance, applied, valid});
    }
    std::shared_ptr<eng::ui::Button> icon() const {
        return eng::ui::Widget::seekAs<eng::ui::Button>(iconNode, "btn_insurance");
    }
    // The texts of the labels a node holds, in order.
    static std::vector<std::string> labels(const std::shared_ptr<eng::Node>& node) {
        // Looks at direct children only and skips those that are not labels, so the indices count
        // labels rather than children.
        std::vector<std::string> out;
        for (const auto& c : node->getChildren()) {
            if (const auto l = std::dynamic_pointer_cast<eng::Label>(c)) {
                out.push_back(l->getString());
            }
        }
        return out;
    }

    std::shared_ptr<eng::ui::Widget> iconNode;
};

TEST_F(SecurePanelsTest, ControllerIconAndWhichPanelAQueryOpens) {
    auto c = controller(0);
    EXPECT_FALSE(iconNode->isVisible()) << "a desk without the scheme hides the icon";
    c = controller(1, 1, 0);
    EXPECT_TRUE(iconNode->isVisible());
    EXPECT_EQ(icon()->getNormalImage(), GameRes::path("img_Bao_Xian"));
    // Setting the flag and drawing it are separate: the button keeps its old image until
    // updateInsuranceIcon(), which then replaces the normal, pressed and disabled images together.
    c->setInsuranceIsValid(true);
    EXPECT_EQ(icon()->getNormalImage(), GameRes::path("img_Bao_Xian")) << "not redrawn until asked";
    c->updateInsuranceIcon();
    for (const auto& image :
         {icon()->getNormalImage(), icon()->getPressedImage(), icon()->getDisabledImage()}) {
        EXPECT_EQ(image, GameRes::path("img_Bao_Xian_kai"));
    }
    const eng::Vec2 centre = c->getBaoXianPosition();
    // The middle of the icon node in the view's space: 100 + 80 / 2 = 140 and 200 + 80 / 2 = 240.
    const eng::Vec2 expected = view->convertToWorldSpace({140, 240});
    EXPECT_NEAR(centre.x, expected.x, 0.01);
    EXPECT_NEAR(centre.y, expected.y, 0.01);

    // The insurer's own panel needs both conditions, an applied desk and the own uin as insurer.
    // The three calls cover both met, another insurer, and not applied.
    c->addLayerByType(pool(500, 500, 1000, kMe));
    EXPECT_EQ(panels("give").size(), 1u) << "the insurer's own panel";
    c->addLayerByType(pool(500, 500, 1000, 2002));
    EXPECT_EQ(panels("list").size(), 1u);
    c->setIsApply(false);
    c->addLayerByType(pool(500, 500, 1000, kMe));
    EXPECT_EQ(panels("list").size(), 2u) << "not applied: the list even for the own user, twice";
    // Removing by name takes one panel per call even when two share it; only resetInit() further
    // down clears the whole layer.
    c->removeAllLayer("list");
    EXPECT_EQ(panels("list").size(), 1u) << "a name removes one";
    c->addRulesLayer();
    c->addTipsLayer(offer());
    c->addBuyLayer(offer());
    EXPECT_TRUE(c->getBuyLayer());
    c->resetInit();
    EXPECT_TRUE(dialogs()->getChildren().empty()) << "every panel of the module";
    EXPECT_FALSE(c->getBuyLayer());
}

TEST_F(SecurePanelsTest, PurchasePremiumSnapsToSmallBlindsAndPaysAtOneDecimalOdds) {
    auto c = controller();
    c->addBuyLayer(offer());
    const auto buy = c->getBuyLayer();
    ASSERT_TRUE(buy);
    EXPECT_EQ(text(buy, "label_coinbuy"), "10") << "starts at the small blind";
    EXPECT_EQ(text(buy, "lbl_curatenum"), "3.1");
    EXPECT_EQ(text(buy, "insurance_coin"), "8000");
    EXPECT_EQ(text(buy, "dichi_coin"), "600");
    // Each pot is followed by a space, the last one too.
    EXPECT_EQ(text(buy, "lbl_coin"), "1200 300 ");
    EXPECT_EQ(text(buy, "lbl_rate_num"), "20%");
    EXPECT_EQ(text(buy, "lbl_cardnum"), GameTxt::format("danger_num_txt", {"9"}));
    EXPECT_FALSE(shown(buy, "lbl_note"));
    EXPECT_TRUE(shown(buy, "panel_baoben"));

    // The finger stays down, so the label shows the raw 10 + 0.5 x 990 = 505.
    slideTo(buy, 0.5, false);
    EXPECT_EQ(text(buy, "label_coinbuy"), "505");
    // Lifts the finger at the knob's present position, so the release adds no movement of its own
    // and only the snapping can change the premium.
    eng::Director::getInstance()->getTouchDispatcher().touchEnded(
        3, in<eng::ui::Widget>(buy, "btn_slider")
               ->getParent()
               ->convertToWorldSpace(in<eng::ui::Widget>(buy, "btn_slider")->getPosition()));
    EXPECT_EQ(text(buy, "label_coinbuy"), "500") << "50.5 blinds round down";
    // 10 + 0.1 x 990 = 109, or 10.9 blinds, snaps up to 110; 31 tenths of that pay 341.
    slideTo(buy, 0.1, true);
    EXPECT_EQ(text(buy, "label_coinbuy"), "110");
    EXPECT_EQ(text(buy, "label_coinpeifu"), "341") << "3.1 x 110";
    slideTo(buy, 1.3, true);
    EXPECT_EQ(text(buy, "label_coinbuy"), "1000") << "the largest is not snapped";
    EXPECT_EQ(text(buy, "Label_51"), GameTxt::text("full_pot_txt"));
    // 203 is 20.3 blinds and snaps down to 200, which still lies in the break-even band, so the
    // tip holds after the release.
    slideTo(buy, (203.0 - 10) / 990, true);
    EXPECT_EQ(text(buy, "label_coinbuy"), "200");
    EXPECT_EQ(text(buy, "Label_51"), GameTxt::text("baoben_txt"));

    // Nine outs: the fold preset for more than eight, the ninth on the second line under the mask.
    EXPECT_EQ(buy->foldPreset().move, SecureBuy::MANY_OUTS.move);
    ASSERT_EQ(buy->outItems().size(), 9u);
    // The eighth out, index 7, has a single child, while the ninth carries one more for the mask.
    // The ninth also starts a new line, back at x = 7.
    EXPECT_EQ(buy->outItems()[7]->getChildrenCount(), 1u);
    EXPECT_EQ(buy->outItems()[8]->getChildrenCount(), 2u);
    EXPECT_NEAR(buy->outItems()[8]->getPositionY(), 92.4, 0.01);
    EXPECT_NEAR(buy->outItems()[8]->getPositionX(), 7, 0.01);
    const auto pokers = in<eng::ui::Widget>(buy, "poker_bg");
    EXPECT_FALSE(pokers->isVisible());
    // Folding is animated both ways, so the clock has to run before the result is read: the cards
    // end up visible at a vertical scale of 1.2, and the two arrow buttons swap.
    tap(in<eng::ui::Widget>(buy, "btn_down"));
    run(0.3);
    EXPECT_TRUE(pokers->isVisible());
    EXPECT_NEAR(pokers->getScaleY(), 1.2, 0.01);
    EXPECT_TRUE(shown(buy, "btn_up") && !shown(buy, "btn_down"));
    tap(in<eng::ui::Widget>(buy, "btn_up"));
    run(0.3);
    EXPECT_FALSE(pokers->isVisible());

    // Buying removes the panel at once.
    tap(in<eng::ui::Widget>(buy, "btn_sure"));
    EXPECT_FALSE(c->getBuyLayer());
    EXPECT_TRUE(removals().empty());
}

TEST_F(SecurePanelsTest, PurchaseCountdownAndDecline) {
    auto c = controller();
    SecureOffer few = offer(4);
    // The largest premium of 5 is below the small blind of 10, which leaves the slider no range
    // and fixes the premium at 5.
    few.max_buy_gold = 5;
    c->addBuyLayer(few);
    const auto buy = c->getBuyLayer();
    EXPECT_EQ(buy->foldPreset().move, SecureBuy::FEW_OUTS.move);
    EXPECT_FALSE(in<eng::ui::Widget>(buy, "btn_slider")->isTouchEnabled()) << "no positive range";
    EXPECT_EQ(text(buy, "label_coinbuy"), "5");
    EXPECT_EQ(in<eng::ui::Button>(buy, "btn_sure")->getTitleText(), GameTxt::format("stringbuybx1", {"12"}));
    // The button's text shows the 12 seconds at once, but the counter itself reads 0 until the
    // first tick sets it to 11.
    EXPECT_EQ(buy->getCountDownTime(), 0);
    run(1.01);
    EXPECT_EQ(buy->getCountDownTime(), 11);
    EXPECT_EQ(in<eng::ui::Button>(buy, "btn_sure")->getTitleText(), GameTxt::format("stringbuybx1", {"11"}));
    // 12.01 s in all, just past the offer's delay_time of 12. The count must then stay at one, or
    // the panel would ask for its removal again with each later tick.
    run(11.0);
    ASSERT_EQ(removals().size(), 1u);
    EXPECT_EQ(removals()[0], (nlohmann::json{{"name", "buy"}}));
    run(3.0);
    EXPECT_EQ(removals().size(), 1u) << "the countdown stops";
    c->resetInit();

    c->addBuyLayer(offer());
    eng::Director::getInstance()->injectTap({375, 1320});
    // Heard events add up over the whole test, so this second removal comes after the one from the
    // countdown.
    ASSERT_EQ(removals().size(), 2u) << "the background declines";
    EXPECT_EQ(removals()[1], (nlohmann::json{{"name", "buy"}}));

    c->addTipsLayer(few);
    const auto tips = open<SecureTips>("tips");
    EXPECT_EQ(text(tips, "label_tips"), GameTxt::format("buybxtipsinfo", {"12"}));
    run(12.0);
    EXPECT_EQ(removals().back(), (nlohmann::json{{"name", "tips"}}));
}

TEST_F(SecurePanelsTest, ListGateOddsTableAndTheInsurersPanel) {
    // Not applied and without an insurer, so the list offers the invest button and its note in
    // place of the insurer's details.
    auto c = controller(1, 0);
    c->addListLayer(pool(0, 5000, 1000, std::nullopt));
    auto list = open<SecureList>("list");
    EXPECT_TRUE(shown(list, "btn_jiebaoxian") && shown(list, "lbl_note"));
    EXPECT_FALSE(shown(list, "panel_jie"));
    // The panel is created at its pop scale and animates to full size within 0.2 s.
    EXPECT_EQ(list->getScale(), SecureList::POP_SCALE);
    run(0.2);
    EXPECT_EQ(list->getScale(), 1.f);

    const auto table = labels(in<eng::ui::Widget>(list, "lbl_panel"));
    // Four heading labels, then an outs and odds pair for each of the eleven sheet entries. The
    // odds of entry i sit at 4 + 2i + 1, so seven outs (i = 6) are at index 17.
    ASSERT_EQ(table.size(), 4u + 2 * 11);
    EXPECT_EQ(table[0], "outs");
    EXPECT_EQ(table[1], GameTxt::text("stringpeilv1"));
    EXPECT_EQ(table[4 + 2 * 6 + 1], "4.6") << "4.56";
    EXPECT_EQ(table[4 + 2 * 7 + 1], "4") << "4.0";

    struct Row {
        int64_t gold;
        bool opens;
    };
    // The same open panel is tapped twice with different gold, so the gate must read the cached
    // gold at the tap. With a big blind of 200 it opens at 5000 x 200 = 1'000'000: the first tap
    // gives the toast, the second the settings request.
    for (const Row& r : {Row{999'999, false}, Row{1'000'000, true}}) {
        Cache::instance().user->data["gold"] = r.gold;
        tap(in<eng::ui::Widget>(list, "btn_jiebaoxian"));
    }
    EXPECT_EQ(toasts(), std::vector<std::string>{GameTxt::text("game_cannot_use_insurance")});
    const auto settings = heardTables(ET::GET_INSURANCE_SETTING);
    ASSERT_EQ(settings.size(), 1u);
    // The flag separates the two uses of the supply panel: false for an investment, true for the
    // top-up asked for by the insurer's panel below.
    EXPECT_EQ(settings[0]["flag"], false);
    EXPECT_EQ(settings[0]["model"]["max_buy_gold"], 5000);
    tap(in<eng::ui::Widget>(list, "btn_rule"));
    EXPECT_EQ(count(ET::GET_INSURANCE_RULES), 1);
    eng::Director::getInstance()->injectTap({375, 1320});
    EXPECT_EQ(removals().back(), (nlohmann::json{{"name", "list"}}));

    c->setIsApply(true);
    c->addListLayer(pool(4200, 5000, 1000));
    // list has to be fetched again, as it still points at the panel opened before the desk was
    // applied.
    list = open<SecureList>("list");
    EXPECT_TRUE(shown(list, "panel_jie"));
    EXPECT_FALSE(shown(list, "btn_jiebaoxian"));
    EXPECT_EQ(text(list, "lbl_nick"), "Banker");
    EXPECT_EQ(text(list, "lbl_coin"), "4200");

    c->addGivenLayer(pool(4200, 5000, 1000, kMe));
    const auto give = open<SecurePanel>("give");
    // The three labels show pool_gold, invest_gold and revenue_gold in turn; their distinct values
    // would expose a swap.
    EXPECT_EQ(text(give, "lbl_baoxiancoin"), "4200");
    EXPECT_EQ(text(give, "lbl_coin1"), "3000");
    EXPECT_EQ(text(give, "lbl_coin1_3"), "420");
    tap(in<eng::ui::Widget>(give, "btn_buchong"));
    EXPECT_EQ(heardTables(ET::GET_INSURANCE_SETTING).back()["flag"], true);
}

TEST_F(SecurePanelsTest, InvestmentAndTopUpRanges) {
    auto c = controller();
    c->addSupplyLayer({{"flag", false}, {"model", pool(0, 5000, 1000).toJson()}});
    auto s = open<SecureSupply>("supply");
    EXPECT_EQ(text(s, "lbl_min"), GameTxt::text("stringbx1"));
    EXPECT_EQ(text(s, "coin_min"), "1000");
    EXPECT_EQ(text(s, "lbl_max"), GameTxt::text("stringbx2"));
    EXPECT_EQ(text(s, "coin_max"), "5000");
    EXPECT_FALSE(shown(s, "lbl_middle"));
    EXPECT_EQ(text(s, "lbl_coin"), GameTxt::text("stringbx3") + "2000000");
    EXPECT_FALSE(in<eng::ui::CheckBox>(s, "check_box1")->isSelected()) << "cleared on an investment";
    // 1000 + 0.5 x (5000 - 1000) = 3000.
    slideTo(s, 0.5, true);
    EXPECT_EQ(text(s, "lbl_coinnumber"), "3000");
    tap(in<eng::ui::Widget>(s, "btn_sure"));
    // A removal without a name stands for all panels, unlike the named ones raised elsewhere. It
    // closes nothing in this fixture, hence the resetInit() that follows.
    EXPECT_EQ(removals().back(), nlohmann::json()) << "every panel of the module closes";
    c->resetInit();

    // 300 + 500 = 800 stays short of the minimum of 1000, so the right end is captioned as the
    // minimum and confirming gives a toast.
    c->addSupplyLayer({{"flag", true}, {"model", pool(300, 500, 1000).toJson()}});
    s = open<SecureSupply>("supply");
    EXPECT_EQ(text(s, "lbl_min"), GameTxt::text("stringbx4"));
    EXPECT_EQ(text(s, "coin_min"), "300");
    EXPECT_EQ(text(s, "lbl_max"), GameTxt::text("stringbx1"));
    EXPECT_EQ(text(s, "coin_max"), "1000");
    EXPECT_TRUE(in<eng::ui::CheckBox>(s, "check_box1")->isSelected()) << "the pool's auto_supply";
    tap(in<eng::ui::Widget>(s, "btn_sure"));
    EXPECT_EQ(toasts().back(), GameTxt::text("stringcannotbuchong"));
    c->resetInit();

    // The minimum of 1000 now falls between the pool's 800 and 800 + 500 = 1300, so all three
    // captions are shown.
    c->addSupplyLayer({{"flag", true}, {"model", pool(800, 500, 1000).toJson()}});
    s = open<SecureSupply>("supply");
    EXPECT_TRUE(shown(s, "lbl_min") && shown(s, "lbl_middle") && shown(s, "lbl_max"));
    EXPECT_EQ(text(s, "coin_max"), "1300");
    c->resetInit();

    // A top-up limit of 0 makes both ends 2000: the slider is disabled and the amount stays at the
    // pool.
    c->addSupplyLayer({{"flag", true}, {"model", pool(2000, 0, 1000).toJson()}});
    s = open<SecureSupply>("supply");
    EXPECT_FALSE(in<eng::ui::Widget>(s, "btn_slider")->isTouchEnabled());
    EXPECT_EQ(text(s, "lbl_coinnumber"), "2000") << "the pool itself";
    tap(in<eng::ui::Widget>(s, "btn_back"));
    EXPECT_TRUE(panels("supply").empty());

    // An untrusted setting: no flag, no model.
    c->addSupplyLayer(nlohmann::json{{"flag", "yes"}});
    EXPECT_EQ(panels("supply").size(), 1u);
}

TEST_F(SecurePanelsTest, RulesListTheSchemesEntries) {
    auto c = controller();
    c->addRulesLayer();
    const auto rule = open<SecurePanel>("rule");
    const auto list = in<eng::ui::ListView>(rule, "note_listview");
    ASSERT_TRUE(list);
    // The expected count comes from the text table itself, so adding a rule there needs no change
    // here. Each entry becomes one list item.
    const auto& entries = GameTxt::table().raw("secure_List");
    ASSERT_EQ(list->getItems().size(), entries.size());
    EXPECT_EQ(list->getItems()[0]->getContentSize().width, 587);
    tap(in<eng::ui::Widget>(rule, "btn_back"));
    EXPECT_TRUE(panels("rule").empty());
}
