// The own action bar on the real table layout, pressed as a person presses it: the raise button
// dragged up opens the slider and turns into the confirm button, which is drawn while the slider is
// open, takes a tap above the slider's full-screen catcher and sends the raise.
#include "TableViewFixture.h"
#include "support/GameViewProbe.h"
#include "support/SceneQuery.h"

#include "modules/game/components/button/GameMyBtn.h"
#include "res/config/CMD.h"

using tablefixture::kMe;

namespace {

class GameViewActionBarTest : public TableViewFixture {
protected:
    std::shared_ptr<eng::ui::Widget> barWidget(const char* name) const {
        return eng::ui::Widget::seekByName(probe(view()).m_panBtnBet()->node(), name);
    }
};

} // namespace

TEST_F(GameViewActionBarTest, RaiseThroughTheSliderIsPressedByTouch) {
    enter({user(kMe, 2, 1030, 5000), user(2001, 0, 1030, 5000)}, {{"status", 1}, {"next_uin", kMe}});
    const auto v = view();
    v->updateMyTurnsButton(0, 5000, 0, desk().getUserByUin(kMe), {0, 20, 0, 0});
    auto* d = eng::Director::getInstance();

    const auto raise = barWidget("btn_add");
    ASSERT_TRUE(raise && raise->isVisibleInTree());
    const eng::Vec2 from = support::centreOf(*raise);
    ASSERT_TRUE(d->injectTouchBegan(from));
    d->injectTouchMoved(from + eng::Vec2{0, 60});
    d->injectTouchEnded(from + eng::Vec2{0, 120});
    EXPECT_GT(probe(v).m_panBtnBet()->proBarPercent, 0) << "the drag set the amount";

    EXPECT_TRUE(probe(v).m_panBtnBet()->isSliderOpen());

    const auto confirm = barWidget("btn_sure");
    ASSERT_TRUE(confirm);
    EXPECT_TRUE(confirm->isVisibleInTree()) << "the confirm button is drawn while the slider is open";
    const int64_t total = probe(v).m_panBtnBet()->_getBetNum();
    EXPECT_TRUE(d->injectTap(support::centreOf(*confirm)));
    EXPECT_FALSE(v->hand.isMyselfOperator) << "the raise closed the bar";
    ASSERT_TRUE(waitRequests(CMD::FOLLOW, 1));
    EXPECT_EQ(requests(CMD::FOLLOW)[0].value("chips", int64_t{0}), total);
}
