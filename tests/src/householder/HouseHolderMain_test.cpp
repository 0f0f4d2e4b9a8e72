// The desk information layer on the real table: its twelve lines and the desk's length in hours,
// the owner's pause button following the pause pushes, the disband button decided once, and a guest's
// layout without controls that its backdrop closes.
#include "OwnerFixture.h"

using nlohmann::json;
using tablefixture::kMe;

namespace {

class HouseHolderMainTest : public OwnerFixture {
protected:
    std::shared_ptr<HouseHolderMain> openMain() {
        show({{"name", HouseHolderLayer::houseHolderMain}});
        return layer<HouseHolderMain>(HouseHolderLayer::houseHolderMain);
    }
    static std::string line(const std::shared_ptr<HouseHolderMain>& m, int n) {
        return m->widget<eng::ui::Text>("lbl_text" + std::to_string(n))->getString();
    }
    void pause(int immediate, int paused) {
        push(ET::PAUSE_DESK_NOTIFY, CMD::CMD_PAUSE_DESK_NOTIFY, "EvtPauseDeskNotify",
             {{"immediate_effect", immediate}, {"cm_data", {{"is_paused", paused}, {"master_uin", kMe}}}});
    }
};

} // namespace

TEST_F(HouseHolderMainTest, TheLinesShowTheDeskAndItsLengthInHours) {
    const std::string hours = GameTxt::text("householder_lasthour");
    const struct {
        int seconds;
        std::string text;
    } rows[] = {
        {21'600, formatText(hours + "s", {"6"})},
        {7'200, formatText(hours + "s", {"2"})},
        {5'400, formatText(hours + "s", {"1.5"})},
        {3'600, formatText(hours, {"1"})},
    };
    for (const auto& r : rows) {
        enterOwn({{"previous_bet", 500},
                  {"carry_min_multi", 1},
                  {"carry_max_multi", 3},
                  {"need_multiplecard", 1},
                  {"insurance", 0},
                  {"cm_data", {{"last_time", r.seconds}, {"master_uin", kMe}, {"master_name", "Owner"}}}});
        const auto m = openMain();
        ASSERT_TRUE(m);
        EXPECT_EQ(line(m, 2), r.text) << r.seconds;
        EXPECT_EQ(line(m, 3), "500");
        EXPECT_EQ(line(m, 4), Util::getFormatString(10'000.0) + "/" + Util::getFormatString(20'000.0));
        EXPECT_EQ(line(m, 5), "2000000");
        EXPECT_EQ(line(m, 6), "6000000");
        EXPECT_EQ(line(m, 7), GameTxt::text("householder_uplock"));
        EXPECT_EQ(m->widget<eng::ui::Text>("lbl_text7")->getTextColor().rgb(), HouseHolderText::OPTION_ON);
        EXPECT_EQ(line(m, 9), GameTxt::text("householder_lock"));
        EXPECT_EQ(m->widget<eng::ui::Text>("lbl_text9")->getTextColor().rgb(), HouseHolderText::OPTION_OFF);
        EXPECT_EQ(m->widget<eng::ui::Text>("label_nick")->getString(), "Owner");
        ko::event().dispatchEvent(ET::REMOVE_HOUSEHOLDER_LAYER, json::object());
    }
}

// A pause during a hand: RESUME at once but disabled and tinted until the desk really stops; the
// restart push brings PAUSE back. The button sends the pause or the restart by its mode.
TEST_F(HouseHolderMainTest, ThePauseButtonFollowsThePushes) {
    const auto m = openMain();
    ASSERT_TRUE(m && m->isMaster());
    const auto button = m->widget<eng::ui::Button>("btn_pause");
    const auto img1 = m->widget<eng::ui::Widget>("img1"), img2 = m->widget<eng::ui::Widget>("img2");
    ASSERT_TRUE(button && img1 && img2);
    EXPECT_EQ(m->btnType(), HouseHolderMain::PAUSE);
    EXPECT_TRUE(img1->isVisible());
    EXPECT_FALSE(img2->isVisible());
    EXPECT_TRUE(button->isEnabled());

    pause(0, 1);
    EXPECT_EQ(m->btnType(), HouseHolderMain::RESUME);
    EXPECT_FALSE(img1->isVisible());
    EXPECT_TRUE(img2->isVisible());
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(button->getColor(), (eng::Color3B{165, 165, 165}));

    pause(1, 1);
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(button->getColor(), (eng::Color3B{255, 255, 255}));

    push(ET::RESTART_DESK_NOTIFY, CMD::CMD_RESTART_DESK_NOTIFY, "EvtRestartDeskNotify",
         {{"cm_data", {{"is_paused", 0}, {"master_uin", kMe}}}});
    EXPECT_EQ(m->btnType(), HouseHolderMain::PAUSE);
    EXPECT_TRUE(img1->isVisible());
    EXPECT_TRUE(button->isEnabled());

    // The tap sends the request of the mode; the layer waits for the push.
    ASSERT_TRUE(tap(centreOf(button)));
    ASSERT_TRUE(waitRequests(CMD::CMD_PAUSE_DESK_REQ, 1));
    EXPECT_EQ(m->btnType(), HouseHolderMain::PAUSE);
}

// Disband: decided when the layer opens, from who is seated, and not again while it stays open.
TEST_F(HouseHolderMainTest, DisbandIsDecidedAtOpening) {
    auto m = openMain();
    ASSERT_TRUE(m);
    EXPECT_FALSE(m->widget<eng::ui::Button>("btn_end")->isEnabled()) << "two others seated";
    EXPECT_EQ(m->widget<eng::ui::Button>("btn_end")->getColor(), (eng::Color3B{165, 165, 165}));
    for (int64_t uin : {2001, 2002}) {
        desk().removeExitUser(uin);
    }
    ko::event().dispatchEvent(ET::HOUSEHOLDER_PAUSE_GAME);
    EXPECT_FALSE(m->widget<eng::ui::Button>("btn_end")->isEnabled()) << "not again while open";
    ko::event().dispatchEvent(ET::REMOVE_HOUSEHOLDER_LAYER, json::object());

    enterOwn({{"users", {user(kMe, 3, 1020, 500)}}, {"cm_data", {{"master_uin", kMe}}}});
    m = openMain();
    ASSERT_TRUE(m);
    EXPECT_TRUE(m->widget<eng::ui::Button>("btn_end")->isEnabled()) << "only the owner seated";
    // The confirmation, with only its sure answer; sure sends the disband.
    std::vector<DialogOpen> asked;
    ko::event().addEvent(ET::OPEN_VIEW_DIALOG, [&asked](const std::any& p) {
        if (const auto* open = std::any_cast<DialogOpen>(&p)) {
            asked.push_back(*open);
        }
    });
    ASSERT_TRUE(tap(centreOf(m->widget<eng::ui::Button>("btn_end"))));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].request["name"], DialogName::dialog);
    EXPECT_FALSE(asked[0].request.contains("data"));
    EXPECT_FALSE(asked[0].callbacks.cancelCb);
    ASSERT_TRUE(asked[0].callbacks.sureCb);
    EXPECT_TRUE(requests(CMD::CMD_DISBAND_OXA_DESK).empty());
    asked[0].callbacks.sureCb();
    EXPECT_TRUE(waitRequests(CMD::CMD_DISBAND_OXA_DESK, 1));
}

TEST_F(HouseHolderMainTest, AGuestSeesTheLinesWithoutControlsAndTheBackdropCloses) {
    enterOwn({{"cm_data", {{"master_uin", 2001}, {"master_name", "Somebody"}}}});
    const auto m = openMain();
    ASSERT_TRUE(m);
    EXPECT_FALSE(m->isMaster());
    for (const char* control : {"btn_pause", "btn_end", "btn_set"}) {
        EXPECT_FALSE(eng::ui::Widget::seekByName(m->root(), control, false)) << control;
    }
    EXPECT_EQ(m->widget<eng::ui::Text>("label_nick")->getString(), "Somebody");
    EXPECT_FALSE(line(m, 1).empty());
    ASSERT_TRUE(tap(eng::Vec2{20, 20}));
    EXPECT_FALSE(owner()->openLayer(HouseHolderLayer::houseHolderMain));
}
