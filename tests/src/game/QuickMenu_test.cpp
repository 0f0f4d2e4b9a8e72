// The quick menu and the hand-ranking chart: the seat-keeping button's matrix, the share button's
// rules, the gold's centring and the chart marker's rows as values; both panels on the real table
// (opened through the panel host) with their golden pictures.
#include "TableViewFixture.h"

#include "cache/Cache.h"
#include "cache/User.h"
#include "modules/game/oxacomponents/CardTypeInDesk.h"
#include "modules/game/oxacomponents/RightInDesk.h"

#include <cmath>

namespace {

using nlohmann::json;
using tablefixture::kMe;
namespace P = InDeskPanelName;

class QuickMenuTest : public TableViewFixture {
protected:
    // Both panels are installed because the last test opens the chart from the menu and needs the
    // two in one host.
    void SetUp() override {
        TableViewFixture::SetUp();
        RightInDesk::install();
        CardTypeInDesk::install();
    }
    void TearDown() override {
        // Clears the factories for all panel names, so that a later test does not build these
        // panels by accident.
        for (const char* name : P::all) {
            InDeskPanel::setFactory(name, nullptr);
        }
        TableViewFixture::TearDown();
    }
    // Null means that no panel is registered under the name, or that it is not a T. The menu's
    // removal is checked through this null.
    template <class T>
    std::shared_ptr<T> panel(const char* name) const {
        const auto it = view()->m_handlerInDesk.find(name);
        return it == view()->m_handlerInDesk.end() ? nullptr : std::dynamic_pointer_cast<T>(it->second);
    }
};

} // namespace

// The button's state comes from three inputs. Status and occupy are optional because a watcher has
// neither. Action 1 asks to keep the seat and 0 cancels; with status 2000 the button works just
// when occupy is set, as 2 against 0 shows.
TEST(QuickMenu, SeatKeepingButton) {
    const struct {
        bool seated;
        std::optional<int64_t> status, occupy;
        int action;
        bool cancel, enabled;
    } rows[] = {
        {false, std::nullopt, std::nullopt, 1, false, false}, // a watcher: dimmed
        {true, 1020, 0, 1, false, true},                      // seated: keep the seat
        {true, 1020, 1, 0, true, true},                       // applied for: cancel
        {true, 2000, 2, 0, true, true},                       // kept and away: cancel
        {true, 2000, 0, 1, false, false},                     // away without keeping: dimmed
    };
    for (const auto& r : rows) {
        const auto o = RightInDesk::occupyButton(r.seated, r.status, r.occupy);
        // The -1 appears only in the failure message, for a row without a status.
        EXPECT_EQ(o.action, r.action) << r.seated << " " << r.status.value_or(-1);
        EXPECT_EQ(o.cancelImage, r.cancel);
        EXPECT_EQ(o.enabled, r.enabled);
    }
}

TEST(QuickMenu, ShareButtonAndGold) {
    using S = RightInDesk::Share;
    // Compares the two fields in the order {shown, enabled}.
    const auto same = [](S a, S b) { return a.shown == b.shown && a.enabled == b.enabled; };
    // The arguments are approval, group and ownership. Approval hides the button from guests, a
    // non-zero group leaves it visible but grey, and with neither it works for everyone.
    EXPECT_TRUE(same(RightInDesk::shareButton(true, 0, true), {true, true}));
    EXPECT_TRUE(same(RightInDesk::shareButton(true, 0, false), {false, true})) << "approval: owner only";
    EXPECT_TRUE(same(RightInDesk::shareButton(false, 5, false), {true, false})) << "group: grey for guests";
    EXPECT_TRUE(same(RightInDesk::shareButton(false, 5, true), {true, true}));
    EXPECT_TRUE(same(RightInDesk::shareButton(false, 0, false), {true, true}));
    // The icon and text, 28 + 61 = 89 wide, are centred in 150: 61 / 2 = 30.5 is rounded up to 31.
    // A text of 60 leaves 62, which halves to exactly 31.
    EXPECT_FLOAT_EQ(RightInDesk::goldLeft(28, 61), std::ceil((150 - 89) / 2.0f));
    EXPECT_FLOAT_EQ(RightInDesk::goldLeft(28, 60), 31);
}

// Rows are 104 apart, counted down from 928: row 5 is 928 - 4 x 104 = 512 and row 10 is 928 - 9 x
// 104 = -8. A negative place is therefore valid, and "no marker" needs an empty result.
TEST(HandChart, MarkerRows) {
    // Hand types 0, 4 and 9 are rows 1, 5 and 10.
    EXPECT_EQ(CardTypeInDesk::markerTop(1), 928.f);
    EXPECT_EQ(CardTypeInDesk::markerTop(5), 512.f);
    EXPECT_EQ(CardTypeInDesk::markerTop(10), -8.f);
    EXPECT_FALSE(CardTypeInDesk::markerTop(0)) << "folded (-1) or unknown";
}

TEST_F(QuickMenuTest, MenuThenChartWithTheOwnHandMarked) {
    // Set before the menu opens, since the gold is part of what it draws.
    Cache::instance().user->data["gold"] = 123456;
    // The hand in play_info, with its max_cards_formation, is what gives the chart a row to mark
    // later on.
    enter(json::array({user(kMe, 2, 1030, 2000), user(2001, 4, 1030, 1800)}),
          {{"status", 1}, {"play_info", {{"cards", {48, 49}}, {"status", 1030}, {"max_cards_formation", 1}}}});
    widget("device_layer")->setVisible(false);
    ko::event().dispatchEvent(ET::OPEN_VIEW_RIGHT_IN_DESK, json{{"animation", true}});
    step(0.5);
    const auto menu = panel<RightInDesk>(P::right);
    ASSERT_TRUE(menu);
    // The player is seated and has not asked to keep the seat, so the button offers that and is
    // enabled.
    EXPECT_EQ(menu->occupy().action, 1);
    EXPECT_TRUE(menu->occupy().enabled);
    expectGolden("quick_menu");

    ko::event().dispatchEvent(ET::OPEN_VIEW_CARD_TYPE_IN_DESK, json::object());
    // The menu stays registered until the chart has finished sliding in, so this wait must outlast
    // the slide for the check of its removal below.
    step(0.5);
    const auto chart = panel<CardTypeInDesk>(P::cardType);
    ASSERT_TRUE(chart);
    EXPECT_TRUE(chart->markerShown());
    EXPECT_FALSE(panel<RightInDesk>(P::right)) << "the chart's arrival removes the menu";
    expectGolden("hand_chart");
}
