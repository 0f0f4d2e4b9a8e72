// The desk statistics panel on the real table (controller, view, panel host) with the shipped layout
// and art, drawn from the statistics push as the controller stores it: the rows and watcher heads,
// the figures, the collapse toggle across a rebuild, and the golden picture.
#include "TableViewFixture.h"

#include "cache/Cache.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "modules/game/oxacomponents/ProfitInDesk.h"
#include "res/config/CMD.h"

namespace {

using nlohmann::json;
using tablefixture::kMe;
namespace P = InDeskPanelName;

// Builds one line of the statistics push. A just_view of 1 makes the entry a watcher head instead
// of a player row, and status tells present (1) from gone (0).
json entry(int64_t uin, const std::string& nick, int64_t bought, int64_t result, int justView, int status) {
    return {{"uin", uin},           {"nick", nick},      {"exchange_chips", bought}, {"win_chips", result},
            {"just_view", justView}, {"status", status}, {"is_insurance", 0},        {"openid", ""},
            {"portrait", ""},        {"sex", 1}};
}

class ProfitInDeskTest : public TableViewFixture {
protected:
    void SetUp() override {
        TableViewFixture::SetUp();
        ProfitInDesk::install();
        // The scripted answer is in place before the table is entered and carries no body, so the
        // figures the tests check come from the pushes.
        answer(CMD::PERIOD_STAT, {0, "EvtPeriodStatNotify"});
        enter(json::array({user(kMe, 2, 1020, 2000), user(2001, 4, 1020, 1800)}));
        // Hidden so that its contents stay out of the golden picture.
        widget("device_layer")->setVisible(false);
    }
    void TearDown() override {
        // Factories are registered by panel name outside the fixture and would outlive the test,
        // so each name is reset before the base tears the table down.
        for (const char* name : P::all) {
            InDeskPanel::setFactory(name, nullptr);
        }
        TableViewFixture::TearDown();
    }
    // Pushes a full statistics message. Each one gets a fresh uuid, "v1", "v2" and so on, so a
    // repeat with identical rows still arrives as a new version.
    void statistics(const json& list, json figures = json::object()) {
        json body = {{"remain_time", 3000}, {"round_count", 12}, {"average_time", 48},
                     {"average_pot_chips", 640}, {"uuid", "v" + std::to_string(++version_)}, {"data_list", list}};
        // Given figures replace the defaults of the same name: {"average_time", 1500} overrides 48
        // and leaves the other fields alone.
        body.update(figures);
        push(ET::PERIOD_STAT_NOTIFY, CMD::PERIOD_STAT_NOTIFY, "EvtPeriodStatNotify", body);
        step(0.1);
    }
    // Opens the panel by event, as the table does, and gives the host time to build it. The result
    // is null when no panel is registered under the name or it is of another type.
    std::shared_ptr<ProfitInDesk> open() {
        ko::event().dispatchEvent(ET::OPEN_VIEW_PROFIT_IN_DESK, json::object());
        step(0.3);
        const auto it = view()->m_handlerInDesk.find(P::profit);
        return it == view()->m_handlerInDesk.end() ? nullptr : std::dynamic_pointer_cast<ProfitInDesk>(it->second);
    }
    std::string textOf(const std::shared_ptr<eng::Node>& root, const char* name) const {
        const auto t = eng::ui::Widget::seekAs<eng::ui::Text>(root, name);
        return t ? t->getString() : "<none>";
    }
    int version_ = 0;
};

} // namespace

TEST_F(ProfitInDeskTest, RowsWatchersAndFigures) {
    json list = json::array({entry(kMe, "Me", 100, 40, 0, 1), entry(2001, "Rival", 300, -40, 0, 1),
                             entry(2002, "Gone", 0, 0, 0, 0)});
    for (int i = 0; i < 9; ++i) {
        // Nine watchers, of whom the first six are present.
        list.push_back(entry(3000 + i, "W" + std::to_string(i), 0, 0, 1, i < 6 ? 1 : 0));
    }
    statistics(list, {{"average_time", 1500}});
    const auto panel = open();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->playerRows(), 2) << "a player who left without a buy-in has no row";
    EXPECT_EQ(panel->watcherHeads(), 9);
    // (100 + 300) / 2 = 200: "Gone" bought nothing and is left out of the divisor, otherwise 400 /
    // 3 would give 133.
    EXPECT_EQ(textOf(panel, "lbl_aveBuyIn"), "200");
    // The average time of 1500 is capped at 999.
    EXPECT_EQ(textOf(panel, "lbl_aveTime"), "999s");
    EXPECT_EQ(textOf(panel, "lbl_totalTimes"), "12");
    // The label counts the six watchers still present, while the nine heads include those who
    // left.
    EXPECT_EQ(textOf(panel, "lbl_view"), GameTxt::format("string_view", {"6"}));
    ASSERT_TRUE(settle());
    // Counted after settling, so that both requests have reached the server.
    EXPECT_EQ(requests(CMD::PERIOD_STAT).size(), 2u) << "the entry's request and the panel's own";

    // A second message in the same opening: only its buy-ins count.
    statistics(json::array({entry(kMe, "Me", 100, 0, 0, 1)}), {{"average_time", -5}});
    // The push redraws the panel while it is open: the old rows and heads are replaced, not added
    // to.
    EXPECT_EQ(panel->playerRows(), 1);
    EXPECT_EQ(panel->watcherHeads(), 0);
    EXPECT_EQ(textOf(panel, "lbl_aveBuyIn"), "100");
    // A negative time is shown as zero.
    EXPECT_EQ(textOf(panel, "lbl_aveTime"), "0s");
}

// Collapsed rows come back with new statistics; the toggle keeps its state until tapped again.
TEST_F(ProfitInDeskTest, CollapseThenRebuild) {
    statistics(json::array({entry(kMe, "Me", 100, 40, 0, 1), entry(2001, "Rival", 300, -40, 0, 1)}));
    const auto panel = open();
    ASSERT_TRUE(panel);
    panel->toggleRows();
    EXPECT_FALSE(panel->rowsShown());
    statistics(json::array({entry(kMe, "Me", 100, 40, 0, 1), entry(2001, "Rival", 300, -40, 0, 1)}));
    // Collapsed rows still exist and are counted; the toggle changes whether they are shown, not
    // how many there are.
    EXPECT_EQ(panel->playerRows(), 2);
    EXPECT_FALSE(panel->rowsShown()) << "the toggle keeps its state across a rebuild";
    panel->toggleRows();
    EXPECT_TRUE(panel->rowsShown());
}

// The list covers the kinds of row side by side: a winner and a loser at the table, two players
// who left after buying in and so keep their rows, and five watchers, three of them present.
TEST_F(ProfitInDeskTest, Golden) {
    json list = json::array({entry(kMe, "Me", 2000, 480, 0, 1), entry(2001, "Rival", 2000, -480, 0, 1),
                             entry(2003, "Early bird", 1000, 0, 0, 0), entry(2004, "Quitter", 2000, -1200, 0, 0)});
    for (int i = 0; i < 5; ++i) {
        list.push_back(entry(3000 + i, "Fan " + std::to_string(i), 0, 0, 1, i < 3 ? 1 : 0));
    }
    statistics(list);
    ASSERT_TRUE(open());
    // Extra time on top of the wait in open(), so the picture is taken with the panel at rest.
    step(0.6);
    expectGolden("statistics");
}
