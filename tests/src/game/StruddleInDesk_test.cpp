// The straddle toggle on the real table with its layout: the offer's two forms, the tips, the
// reason's text (empty without one), and a refused change putting the box back; its golden picture.
#include "TableViewFixture.h"

#include "cache/Cache.h"
#include "engine/core/Director.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Text.h"
#include "modules/game/oxacomponents/StruddleInDesk.h"
#include "res/GameTxt.h"
#include "res/config/CMD.h"

namespace {

using nlohmann::json;
using tablefixture::kMe;

// An offer written into the desk record drives each case: make() builds the toggle on a table the
// player has entered, and the labels and the box are read back by widget name. Offers that come
// and go in one case are removed before the next is made, since they all hang on the same view.
// The last one stays for the golden picture and for the tap, whose request travels to the scripted
// server and comes back refused.
class StruddleInDeskTest : public TableViewFixture {
protected:
    void SetUp() override {
        TableViewFixture::SetUp();
        enter(json::array({user(kMe, 2, 1020, 2000), user(2001, 4, 1020, 1800)}));
        widget("device_layer")->setVisible(false);
    }
    std::shared_ptr<StruddleInDesk> make(DeskStraddleMy offer) {
        desk().straddleMy = offer;
        auto p = StruddleInDesk::create();
        view()->addChild(p, 100);
        p->updateWithData();
        return p;
    }
    std::string text(const std::shared_ptr<eng::Node>& root, const char* name) const {
        const auto t = eng::ui::Widget::seekAs<eng::ui::Text>(root, name);
        return t ? t->getString() : "<none>";
    }
    // Both touches use id 1 at the node's centre in world coordinates, and the step afterwards
    // gives the frame loop time to act on them.
    void tap(const std::shared_ptr<eng::Node>& node) {
        const auto size = node->getContentSize();
        const auto at = node->convertToWorldSpace({size.width / 2, size.height / 2});
        auto& touches = eng::Director::getInstance()->getTouchDispatcher();
        touches.touchBegan(1, at);
        touches.touchEnded(1, at);
        step(0.05);
    }
};

} // namespace

TEST(StruddleTips, AReasonWithoutATextIsEmpty) {
    EXPECT_EQ(StruddleInDesk::reasonText(99), "") << "a reason without a text";
}

TEST_F(StruddleInDeskTest, FormsTipsAndARefusedChange) {
    // The room of the fixture: big blind 2.
    auto refused = make({0, 2, 0, 0});
    EXPECT_FALSE(eng::ui::Widget::seekByName(refused, "pan_optional")->isVisible());
    EXPECT_EQ(text(refused, "lbl_pos"), GameTxt::text("pos_desc_2"));
    EXPECT_EQ(text(refused, "lbl_tip"), GameTxt::text("struddle_tip_desc_2"));
    refused->remove();

    auto plain = make({1, 0, 0, 4});
    EXPECT_EQ(text(plain, "lbl_tip"), GameTxt::text("struddle_tip_desc_2"));
    EXPECT_FALSE(plain->ticked());
    plain->remove();

    // An amount of 10 over the big blind of 2 gives the "5" in the tip, while the 4 above gets the
    // other text.
    auto other = make({1, 0, 1, 10});
    EXPECT_EQ(text(other, "lbl_tip"), GameTxt::format("struddle_tip_desc_1", {"5"}));
    EXPECT_TRUE(other->ticked());
    step(0.2);
    expectGolden("straddle_toggle");

    // The refusal has to be scripted before the tap, because a command without a script gets no
    // answer and the box would have nothing to react to.
    answer(CMD::CMD_SET_STRUDDLE, {1100});
    tap(eng::ui::Widget::seekByName(other, "cbox"));
    ASSERT_TRUE(waitRequests(CMD::CMD_SET_STRUDDLE, 1));
    EXPECT_EQ(requests(CMD::CMD_SET_STRUDDLE).back(), json({{"straddle", 0}}));
    // waitRequests() proves only that the request arrived. settle() also waits until the refusal
    // was handled, so the box is not read too early.
    ASSERT_TRUE(settle());
    EXPECT_TRUE(other->ticked()) << "refused: the box shows the setting again";
}
