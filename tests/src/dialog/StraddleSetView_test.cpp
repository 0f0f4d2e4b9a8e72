// The straddle offer on the stepped clock: its countdown and its own close, the notice when the player
// cannot straddle, the one straddle request, the tip after it, and the closes by the table.
#include "PopupFixture.h"

#include "modules/dialog/StraddleSetView.h"

#include <limits>

using nlohmann::json;

namespace {

class StraddlePopup : public PopupFixture {
protected:
    std::shared_ptr<StraddleSetView> offer(const json& data) {
        return std::dynamic_pointer_cast<StraddleSetView>(open(json{{"name", "straddle"}, {"data", data}}));
    }
    static std::string timerText(const std::shared_ptr<StraddleSetView>& p) {
        return find<eng::ui::Text>(p, "lbl_timer")->getString();
    }
};

} // namespace

TEST_F(StraddlePopup, TheWindowCountsDownOnceASecondAndClosesAtZero) {
    const struct {
        int delay;
        std::vector<std::string> shown; // at 0 s, then after each second while open
        double closesAfter;
    } rows[] = {
        {3, {"3", "2", "1"}, 3.0},
        {1, {"1"}, 1.0},
        {0, {"0"}, 1.0}, // no window: closed after 1 s
        {-4, {"0"}, 1.0},
    };
    for (const auto& row : rows) {
        const auto popup = offer({{"available", 1}, {"amount", 4}, {"delayTime", row.delay}});
        ASSERT_NE(popup, nullptr) << row.delay;
        for (size_t i = 0; i < row.shown.size(); ++i) {
            EXPECT_EQ(timerText(popup), row.shown[i]) << row.delay << " at " << i << " s";
            EXPECT_NE(registry->openPopup("straddle"), nullptr) << row.delay << " at " << i << " s";
            step(i + 1 < row.shown.size() ? 1.0 : row.closesAfter - static_cast<double>(i) - 0.05);
        }
        EXPECT_NE(registry->openPopup("straddle"), nullptr) << row.delay << " just before closing";
        step(0.05);
        EXPECT_EQ(registry->openPopup("straddle"), nullptr) << row.delay << " closed at " << row.closesAfter;
        EXPECT_EQ(popup->getParent(), nullptr);
    }
}

TEST_F(StraddlePopup, TheOfferSendsOneStraddleAndTellsWhichTipApplies) {
    // The room's big blind is 2: a straddle of 4 is the plain one.
    desk().roomid = 10009;
    for (const int64_t amount : {4, 8}) {
        const auto popup =
            offer({{"available", 1}, {"reason", 0}, {"setting", 0}, {"amount", amount}, {"delayTime", 5}});
        EXPECT_EQ(find<eng::ui::Text>(popup, "lbl_title")->getString(), "Straddle this hand?");
        EXPECT_EQ(find<eng::ui::Text>(popup, "lbl_gold")->getString(), std::to_string(amount));
        EXPECT_FALSE(find<eng::ui::Text>(popup, "lbl_tip")->isVisible());
        const auto set = find<eng::ui::Button>(popup, "btn_set");
        const auto at = centreOf(set);
        EXPECT_TRUE(tap(at));
        EXPECT_FALSE(set->isVisible());
        tap(at); // the button is gone: nothing more is sent
        const auto tip = find<eng::ui::Text>(popup, "lbl_tip");
        EXPECT_TRUE(tip->isVisible());
        EXPECT_EQ(tip->getString(), amount == 4 ? "Waiting for the other players to straddle..."
                                                : "Re-straddle set, waiting for the other players...");
        // The second start push closes it whether or not the player accepted.
        push(ET::NET_GAME_STAR_REALY_EVT, CMD::GAME_STAR_REALY_EVT, "EvtGameStartStep2", json::object());
        EXPECT_EQ(registry->openPopup("straddle"), nullptr) << amount;
    }
    ASSERT_TRUE(waitRequests(CMD::CMD_SET_STRUDDLE, 2));
    step(0.2);
    const auto sent = requests(CMD::CMD_SET_STRUDDLE);
    ASSERT_EQ(sent.size(), 2u) << "one request per offer";
    EXPECT_EQ(sent[0], (json{{"straddle", 1}}));

    // A second offer in the same window is not shown: the open one stays as it was.
    const auto first = offer({{"available", 1}, {"amount", 4}, {"delayTime", 5}});
    step(2.0);
    EXPECT_EQ(offer({{"available", 1}, {"amount", 40}, {"delayTime", 9}}), first);
    EXPECT_EQ(timerText(first), "3");
    EXPECT_EQ(find<eng::ui::Text>(first, "lbl_gold")->getString(), "4");

    // A room list's big blind too big to double names no plain straddle.
    close("straddle");
    Cache::instance().Config->_roomList[10009].big_blind = std::numeric_limits<int64_t>::max();
    const auto huge = offer({{"available", 1}, {"amount", -2}, {"delayTime", 5}});
    EXPECT_TRUE(tap(centreOf(find<eng::ui::Button>(huge, "btn_set"))));
    EXPECT_EQ(find<eng::ui::Text>(huge, "lbl_tip")->getString(),
              "Re-straddle set, waiting for the other players...");
}

TEST_F(StraddlePopup, APlayerWhoCannotStraddleSeesOnlyTheNotice) {
    const auto popup = offer({{"available", 0}, {"reason", 2}, {"amount", 4}, {"delayTime", 3}});
    for (const char* hidden : {"btn_set", "img_gold", "lbl_gold"}) {
        EXPECT_FALSE(find<eng::ui::Widget>(popup, hidden)->isVisible()) << hidden;
    }
    const auto tip = find<eng::ui::Text>(popup, "lbl_tip");
    EXPECT_TRUE(tip->isVisible());
    EXPECT_EQ(tip->getString(), "Waiting for the other players to straddle...");
    EXPECT_FLOAT_EQ(tip->getPositionY(), StraddleSetView::UNAVAILABLE_TIP_Y);
    EXPECT_EQ(find<eng::ui::Text>(popup, "lbl_title")->getString(), "Straddle") << "the layout's own title";
    // Closed by name, as the table controller does at the own stand-up: the countdown stops with it.
    close("straddle");
    EXPECT_EQ(popup->getParent(), nullptr);
    step(4.0);
    EXPECT_TRUE(requests(CMD::CMD_SET_STRUDDLE).empty());
}
