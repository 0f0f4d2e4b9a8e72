// The owner's settings layer on the real table, driven by touches: the desk's range and the owner's
// gold at opening, a thumb dragged a step and back, configured offers laid out along the row and
// priced, a price above the gold, the approval switches, confirm (the request, both layers closed),
// cancel and the backdrop.
#include "OwnerFixture.h"

#include "engine/ui/LoadingBar.h"

using nlohmann::json;
using tablefixture::kMe;

namespace {

class HouseHolderSetTest : public OwnerFixture {
protected:
    std::shared_ptr<HouseHolderSet> openSet(int64_t gold = 1'000'000) {
        Cache::instance().user->data["gold"] = gold;
        show({{"name", HouseHolderLayer::houseHolderMain}});
        show({{"name", HouseHolderLayer::houseHolderSet}, {"remainTime", "00:30:00"}});
        return layer<HouseHolderSet>(HouseHolderLayer::houseHolderSet);
    }
    static std::shared_ptr<eng::Node> in(const std::shared_ptr<HouseHolderSet>& s, const char* panel,
                                         const char* name) {
        return eng::ui::Widget::seekByName(s->widget<eng::ui::Widget>(panel), name);
    }
    // The world point at a fraction of a panel's track.
    static eng::Vec2 onTrack(const std::shared_ptr<HouseHolderSet>& s, const char* panel, double p) {
        const auto start = in(s, panel, "point_slider_start"), end = in(s, panel, "point_slider_end");
        const float x =
            start->getPositionX() + static_cast<float>(p) * (end->getPositionX() - start->getPositionX());
        return s->widget<eng::ui::Widget>(panel)->convertToWorldSpace({x, start->getPositionY()});
    }
    // Drags a thumb from its centre to a fraction of its track and lifts the finger there.
    static void drag(const std::shared_ptr<HouseHolderSet>& s, const char* panel, const char* thumb,
                     double p) {
        auto* d = eng::Director::getInstance();
        const auto node = in(s, panel, thumb);
        const eng::Vec2 from = node->getParent()->convertToWorldSpace(node->getPosition());
        ASSERT_TRUE(d->injectTouchBegan(from));
        const eng::Vec2 to = onTrack(s, panel, p);
        d->injectTouchMoved({(from.x + to.x) / 2, from.y});
        d->injectTouchMoved({to.x, from.y});
        d->injectTouchEnded({to.x, from.y});
    }
    static bool confirmEnabled(const std::shared_ptr<HouseHolderSet>& s) {
        return s->widget<eng::ui::Button>("btn_goumaibaoxian")->isEnabled();
    }
    static std::string text(const std::shared_ptr<HouseHolderSet>& s, const std::string& name) {
        return s->widget<eng::ui::Text>(name)->getString();
    }
};

} // namespace

// A range of 4,000,000 to 12,000,000 at a big blind of 20,000 opens at 2 and 6; dragging the upper
// thumb a step up enables confirm, and back disables it; a released thumb stands on its value.
TEST_F(HouseHolderSetTest, OpensAtTheDesksRangeAndADraggedThumbChangesIt) {
    enterOwn({{"carry_min_multi", 2},
              {"carry_max_multi", 6},
              {"cm_data", {{"master_uin", kMe}, {"master_name", "Owner"}}}});
    const auto s = openSet(123'456);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->state().lower(), 2);
    EXPECT_EQ(s->state().upper(), 6);
    EXPECT_EQ(text(s, "label_counttime"), "01:00:00") << "the desk's clock, over the text it was opened with";
    EXPECT_EQ(text(s, "label_coindichi"), "Owner");
    EXPECT_EQ(text(s, "lbl_textcoin"), Util::rightSizeByNumbers(123'456, 100, 24).text);
    for (int v = 1; v <= 8; ++v) {
        const auto label =
            std::dynamic_pointer_cast<eng::ui::Text>(in(s, "panel_1", ("lbl_" + std::to_string(v)).c_str()));
        const bool chosen = v == 2 || v == 6;
        EXPECT_EQ(label->getTextColor().rgb(), chosen ? HouseHolderSet::CHOSEN : HouseHolderSet::PLAIN) << v;
        EXPECT_EQ(label->getFontSize(), chosen ? 26 : 20) << v;
    }
    EXPECT_FALSE(confirmEnabled(s));
    EXPECT_EQ(s->widget<eng::ui::Button>("btn_goumaibaoxian")->getColor(), HouseHolderSet::DISABLED_TINT);

    drag(s, "panel_1", "btn_slider2", 6.0 / 7);
    EXPECT_EQ(s->state().upper(), 7);
    EXPECT_TRUE(confirmEnabled(s));
    EXPECT_EQ(s->widget<eng::ui::Button>("btn_goumaibaoxian")->getColor(), HouseHolderSet::ENABLED_TINT);
    EXPECT_FLOAT_EQ(in(s, "panel_1", "btn_slider2")->getPositionX(),
                    onTrack(s, "panel_1", 6.0 / 7).x -
                        s->widget<eng::ui::Widget>("panel_1")->convertToWorldSpace({0, 0}).x);
    drag(s, "panel_1", "btn_slider2", 5.0 / 7);
    EXPECT_EQ(s->state().upper(), 6);
    EXPECT_FALSE(confirmEnabled(s));
    // The lower thumb stops a step below the upper one.
    drag(s, "panel_1", "btn_slider1", 1.0);
    EXPECT_EQ(s->state().lower(), 5);
}

// Configured offers of 2, 4 and 8 hours: labels at the start, the middle and the end of the row (the
// layout's seven hidden); the middle one priced and sent with its type; confirm closes both layers.
TEST_F(HouseHolderSetTest, ConfiguredOffersAreLaidOutPricedAndSent) {
    Cache::instance().Config->deskdelay_sheets = {{1, 2, 0}, {5, 4, 10}, {6, 8, 30}};
    const auto s = openSet();
    ASSERT_TRUE(s);
    ASSERT_EQ(s->offerLabels().size(), 3u);
    const auto row = s->widget<eng::ui::Widget>("panel_jifenpai");
    const float x0 = eng::ui::Widget::seekByName(row, "start_point")->getPositionX();
    const float x1 = eng::ui::Widget::seekByName(row, "end_point")->getPositionX();
    const char* labels[] = {"2h", "4h", "8h"};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(s->offerLabels()[i]->getString(), labels[i]);
        EXPECT_FLOAT_EQ(s->offerLabels()[i]->getPositionX(), x0 + (x1 - x0) * static_cast<float>(i) / 2);
        EXPECT_FLOAT_EQ(s->offerLabels()[i]->getPositionY(), HouseHolderSet::OFFER_LABEL_Y);
    }
    EXPECT_FALSE(s->widget<eng::ui::Text>("lbl_t1")->isVisible());
    EXPECT_EQ(text(s, "lbl_textspend"), "0");

    drag(s, "panel_2", "btn_slider1", 0.55);
    EXPECT_EQ(s->state().offer(), 2);
    EXPECT_EQ(text(s, "lbl_textspend"), Util::rightSizeByNumbers(100'000, 70, 24).text);
    EXPECT_EQ(s->offerLabels()[1]->getTextColor().rgb(), HouseHolderSet::CHOSEN);
    EXPECT_EQ(s->offerLabels()[0]->getTextColor().rgb(), HouseHolderSet::PLAIN);
    EXPECT_FLOAT_EQ(
        std::dynamic_pointer_cast<eng::ui::LoadingBar>(in(s, "panel_2", "bar_selectwhite"))->getPercent(),
        50.f)
        << "released on its offer";
    ASSERT_TRUE(confirmEnabled(s));
    ASSERT_TRUE(tap(centreOf(s->widget<eng::ui::Button>("btn_goumaibaoxian"))));
    ASSERT_TRUE(waitRequests(CMD::CMD_SETTING_DESK_REQ, 1));
    EXPECT_EQ(requests(CMD::CMD_SETTING_DESK_REQ)[0], (json{{"carry_min_multi", 1},
                                                            {"carry_max_multi", 3},
                                                            {"buy_type", 5},
                                                            {"buy_gold", 100'000},
                                                            {"need_buyin_authority", 0},
                                                            {"need_enter_authority", 0}}));
    EXPECT_FALSE(owner()->openLayer(HouseHolderLayer::houseHolderSet));
    EXPECT_FALSE(owner()->openLayer(HouseHolderLayer::houseHolderMain));
}

// With the fixed offers, one the gold cannot pay shows its price in red and keeps confirm disabled,
// even with a switch changed; a tap on a switch's track toggles it.
TEST_F(HouseHolderSetTest, APriceAboveTheGoldAndTheSwitches) {
    Cache::instance().Config->deskdelay_sheets.clear();
    const auto s = openSet(2'000 * 10'000);
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->offerLabels().empty());
    EXPECT_TRUE(s->widget<eng::ui::Text>("lbl_t4")->isVisible());
    ASSERT_TRUE(tap(centreOf(s->widget<eng::ui::Widget>("panel_switch1"))));
    EXPECT_EQ(s->state().enter(), 1);
    EXPECT_EQ(text(s, "lbl_shouquan2"), GameTxt::text("householder_open"));
    EXPECT_EQ(s->widget<eng::ui::Text>("lbl_shouquan2")->getTextColor().rgb(), HouseHolderSet::SWITCH_ON);
    EXPECT_FLOAT_EQ(s->widget<eng::ui::LoadingBar>("bar_selectyellow1")->getPercent(), 100.f);
    EXPECT_TRUE(confirmEnabled(s));

    drag(s, "panel_2", "btn_slider1", 3.0 / 6);
    EXPECT_EQ(s->state().offer(), 4);
    EXPECT_EQ(s->widget<eng::ui::Text>("lbl_textspend")->getTextColor().rgb(), HouseHolderSet::CHOSEN)
        << "2,000 small blinds: exactly the gold";
    drag(s, "panel_2", "btn_slider1", 4.0 / 6);
    EXPECT_EQ(s->state().offer(), 5);
    EXPECT_EQ(s->widget<eng::ui::Text>("lbl_textspend")->getTextColor().rgb(), HouseHolderSet::TOO_DEAR);
    EXPECT_FALSE(confirmEnabled(s));

    ASSERT_TRUE(tap(centreOf(s->widget<eng::ui::Widget>("panel_switch1"))));
    EXPECT_EQ(s->state().enter(), 0);
    EXPECT_EQ(text(s, "lbl_shouquan2"), GameTxt::text("householder_close"));
    EXPECT_EQ(s->widget<eng::ui::Text>("lbl_shouquan2")->getTextColor().rgb(), HouseHolderSet::SWITCH_OFF);
}

TEST_F(HouseHolderSetTest, CancelAndTheBackdropCloseOnlyTheSettings) {
    auto s = openSet();
    ASSERT_TRUE(s);
    ASSERT_TRUE(tap(centreOf(s->widget<eng::ui::Button>("btn_othermethod"))));
    EXPECT_FALSE(owner()->openLayer(HouseHolderLayer::houseHolderSet));
    EXPECT_TRUE(owner()->openLayer(HouseHolderLayer::houseHolderMain));
    show({{"name", HouseHolderLayer::houseHolderSet}});
    ASSERT_TRUE(layer<HouseHolderSet>(HouseHolderLayer::houseHolderSet));
    EXPECT_EQ(text(layer<HouseHolderSet>(HouseHolderLayer::houseHolderSet), "label_counttime"), "01:00:00");
    ASSERT_TRUE(tap(eng::Vec2{20, 20}));
    EXPECT_FALSE(owner()->openLayer(HouseHolderLayer::houseHolderSet));
    EXPECT_TRUE(owner()->openLayer(HouseHolderLayer::houseHolderMain));
    EXPECT_TRUE(requests(CMD::CMD_SETTING_DESK_REQ).empty());
}
