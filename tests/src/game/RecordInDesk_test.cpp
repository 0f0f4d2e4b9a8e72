// The hand records panel on the real table (controller, view, panel host) with the shipped layout and
// art: the opening answer drawn (row order, hand names, insurance total, extra boards), paging with
// a refusal and an answer, a new hand while open, late answers after the removal, and the golden
// picture. The record answers come from the scripted server, one per request.
#include "TableViewFixture.h"

#include "cache/Cache.h"
#include "engine/ui/Text.h"
#include "modules/game/oxacomponents/RecordInDesk.h"
#include "res/config/CMD.h"

namespace {

using nlohmann::json;
using tablefixture::kMe;
namespace P = InDeskPanelName;

json row(int64_t uin, const std::string& nick, int64_t chips, int formation, json hold,
         json extra = json::object()) {
    json r = {{"uin", uin},
              {"nick", nick},
              {"chips", chips},
              {"win_chips", chips > 0 ? chips : 0},
              {"status", 0},
              {"portrait", ""},
              {"max_cards_formation", formation},
              {"hold_cards", hold},
              {"insurance_num", 0}};
    r.update(extra);
    return r;
}

json recordAnswer(json ids, json rows) {
    return {{"round_id_list", ids}, {"record_list", rows}};
}

class RecordInDeskTest : public TableViewFixture {
protected:
    void SetUp() override {
        TableViewFixture::SetUp();
        RecordInDesk::install();
        enter(json::array({user(kMe, 2, 1020, 2000), user(2001, 4, 1020, 1800)}));
        widget("device_layer")->setVisible(false);
    }
    void TearDown() override {
        for (const char* name : P::all) {
            InDeskPanel::setFactory(name, nullptr);
        }
        TableViewFixture::TearDown();
    }
    void reply(const json& body, int ret = 0) {
        answer(CMD::CMD_GAME_LAST_RECORD,
               {ret, ret == 0 ? "GameLastRecordRsp" : "", ret == 0 ? body : json::object()});
    }
    std::shared_ptr<RecordInDesk> open() {
        ko::event().dispatchEvent(ET::OPEN_VIEW_RECORD_IN_DESK, json::object());
        EXPECT_TRUE(settle());
        step(0.3);
        return panel();
    }
    std::shared_ptr<RecordInDesk> panel() const {
        const auto it = view()->m_handlerInDesk.find(P::record);
        return it == view()->m_handlerInDesk.end() ? nullptr
                                                   : std::dynamic_pointer_cast<RecordInDesk>(it->second);
    }
    std::string label(const std::shared_ptr<eng::Node>& root, const char* name) const {
        const auto t = eng::ui::Widget::seekAs<eng::ui::Text>(root, name);
        return t && t->isVisible() ? t->getString() : "<hidden>";
    }
    // The hand of three runs: the flop, the first run's turn and river, a second run of two cards and
    // a third of one.
    json threeRuns() const {
        json first =
            row(2001, "Rival", -300, 5, {20, 21},
                {{"insurance_num", -300},
                 {"share_cards", {4, 9, 14}},
                 {"multi_share_cards",
                  {{{"share_card", {30, 40}}}, {{"share_card", {31, 41}}}, {{"share_card", {50}}}}}});
        return json::array({first, row(2003, "Folded", 0, -1, json::array(), {{"show_cards", {44, 45}}}),
                            row(2004, "Watcher", -50, 2, json::array()),
                            row(kMe, "Me", 350, 7, {22, 23}, {{"insurance_num", 100}})});
    }
};

} // namespace

TEST_F(RecordInDeskTest, OpeningAnswerIsDrawnInOrder) {
    reply(recordAnswer({11, 12, 13}, threeRuns()));
    const auto p = open();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->pager().label(), "3/3");
    EXPECT_EQ(label(p, "lbl_page"), "3/3");
    EXPECT_EQ(p->rowsDrawn(), 4);
    EXPECT_EQ(p->extraBoards(), 2);
    // The players' insurance -300 and +100: the desk's side is +200, in the win colour.
    EXPECT_EQ(label(p, "lbl_insurancecoin"), "+200");
    ASSERT_TRUE(desk().recordRoundID);
    EXPECT_EQ(desk().recordRoundID->size(), 3u);
}

TEST_F(RecordInDeskTest, PagingRefusalNewHandAndLateAnswers) {
    reply(recordAnswer({11, 12, 13}, threeRuns()));
    const auto p = open();
    ASSERT_TRUE(p);
    const size_t sent = requests(CMD::CMD_GAME_LAST_RECORD).size();

    // Refused: the page and the chosen page go back to the page shown.
    reply({}, 1100);
    p->pressPage(1);
    ASSERT_TRUE(waitRequests(CMD::CMD_GAME_LAST_RECORD, sent + 1));
    EXPECT_EQ(requests(CMD::CMD_GAME_LAST_RECORD).back(), json({{"round_id", 12}}));
    ASSERT_TRUE(settle());
    EXPECT_EQ(p->pager().current(), 3);
    EXPECT_EQ(desk().recordChipSelected, 3);
    EXPECT_EQ(label(p, "lbl_page"), "3/3");

    reply(recordAnswer({11, 12, 13},
                   json::array({row(kMe, "Me", -100, 1, {22, 23}), row(2001, "Rival", 100, 3, {20, 21})})));
    p->pressPage(1);
    ASSERT_TRUE(settle());
    EXPECT_EQ(label(p, "lbl_page"), "2/3");
    EXPECT_EQ(p->rowsDrawn(), 2);
    EXPECT_EQ(desk().recordChipSelected, 2);

    // A new hand while open: the count grows, the rows stay on hand 2.
    reply(recordAnswer({11, 12, 13, 14}, threeRuns()));
    ko::event().dispatchEvent(ET::OPEN_VIEW_RECORD_IN_DESK, json::object());
    ASSERT_TRUE(settle());
    EXPECT_EQ(label(p, "lbl_page"), "2/4");
    EXPECT_EQ(p->rowsDrawn(), 2);

    // An answer after the removal (the host's, at the end of its slide) touches nothing of the panel.
    p->pressPage(0);
    p->remove();
    ASSERT_TRUE(settle());
    step(0.5);
    EXPECT_EQ(p->rowsDrawn(), 2);
    EXPECT_EQ(label(p, "lbl_page"), "2/4");
}

TEST_F(RecordInDeskTest, Golden) {
    reply(recordAnswer({11, 12, 13}, threeRuns()));
    ASSERT_TRUE(open());
    step(0.5);
    expectGolden("records");
}
