// The sit-down check of the table view with the real table controller (TableFixture, room 10009 with
// blinds 1/2): a player holding the big blind plus the ante at the desk sits down (on the chosen seat,
// or on any free seat without one); a chip less opens the buy-in popup for the chosen seat; the chosen
// seat is forgotten in every case. The events the view raises are recorded in place of their
// handlers; one row goes through the scripted server's answer.
#include "TableFixture.h"

#include "modules/dialog/DialogNames.h"

using namespace tablefixture;
using nlohmann::json;

namespace {

class GameViewSitDownTest : public TableFixture {
protected:
    void SetUp() override {
        TableFixture::SetUp();
        desk().roomid = 10009;
        for (int id : {ET::GAME_USER_RETURN_INDEX, ET::NET_AUTO_SIT_DOWN_REQ}) {
            ko::event().addEvent(id, [this, id](const std::any& p) {
                const auto* t = std::any_cast<json>(&p);
                raised.push_back({{"event", ET::nameOf(id)}, {"payload", t ? *t : json()}});
            });
        }
    }
    std::vector<json> raised;
};

} // namespace

TEST_F(GameViewSitDownTest, BigBlindPlusAnteSitsDownAndAChipLessOpensTheBuyIn) {
    struct Row {
        const char* name;
        int64_t ante;
        std::optional<int> chosen;
        std::optional<json> answer; // the answer's table; nothing: no answer model
        int64_t roomid;
        json expect; // the event raised, or the popup opened
    };
    const json sitAt4 = {{"event", "GAME_USER_RETURN_INDEX"}, {"payload", {{"chips", 0}, {"index", 4}}}};
    const json anySeat = {{"event", "NET_AUTO_SIT_DOWN_REQ"}, {"payload", json::object()}};
    const auto supply = [](json data) {
        return json{{"popup", {{"name", "supply"}, {"data", data}, {"zorder", 10000}}}};
    };
    const Row rows[] = {
        {"exactly the big blind and the ante", 3, 4, json{{"chips", 5}}, 10009, sitAt4},
        {"a chip less", 3, 4, json{{"chips", 4}}, 10009, supply({{"seatId", 4}})},
        {"no ante: the big blind", 0, 4, json{{"chips", 2}}, 10009, sitAt4},
        {"no seat chosen: any seat", 0, std::nullopt, json{{"chips", 900}}, 10009, anySeat},
        {"no seat chosen and too few", 0, std::nullopt, json{{"chips", 1}}, 10009, supply(json::object())},
        {"an answer without chips counts 0", 0, 4, json::object(), 10009, supply({{"seatId", 4}})},
        {"no answer model", 0, 4, std::nullopt, 10009, supply({{"seatId", 4}})},
        {"a room not in the list: one chip sits", 0, 4, json{{"chips", 1}}, 555, sitAt4},
        {"a room not in the list: nothing held", 0, 4, json{{"chips", 0}}, 555, supply({{"seatId", 4}})},
    };
    const auto v = game->gameView();
    for (const auto& row : rows) {
        raised.clear();
        dialogs.clear();
        desk().previous_bet = row.ante;
        desk().roomid = row.roomid;
        desk().iSelectedToSetDown = row.chosen;
        v->checkChipToSetDown(row.answer ? message("CheckChipRsp", *row.answer)
                                         : native::pb::MessageReader());
        std::vector<json> seen = raised;
        for (const auto& d : dialogs) {
            seen.push_back({{"popup", d}});
        }
        ASSERT_EQ(seen.size(), 1u) << row.name;
        EXPECT_EQ(seen[0], row.expect) << row.name;
        EXPECT_FALSE(desk().iSelectedToSetDown) << row.name << ": the chosen seat is forgotten";
    }
}

TEST_F(GameViewSitDownTest, ASitDownButtonGoesThroughTheServersAnswer) {
    answer(CMD::CHECK_CHIP_TO_SET_DOWN, {0, "CheckChipRsp", {{"chips", 1}}});
    ko::event().dispatchEvent(ET::CHECK_CHIP_TO_SET_DOWN, json{{"index", 6}});
    ASSERT_TRUE(pumpUntil([&] { return !dialogs.empty(); }));
    EXPECT_EQ(dialogs[0]["name"], DialogName::supply);
    EXPECT_EQ(dialogs[0]["data"], (json{{"seatId", 6}}));
    EXPECT_FALSE(desk().iSelectedToSetDown);

    // A refused check is the controller's toast; the view is not asked.
    dialogs.clear();
    Cache::instance().Config->_errorMsg[-5] = "refused";
    answer(CMD::CHECK_CHIP_TO_SET_DOWN, {-5});
    ko::event().dispatchEvent(ET::CHECK_CHIP_TO_SET_DOWN, json{{"index", 2}});
    ASSERT_TRUE(pumpUntil([&] { return !toasts.empty(); })) << "the answer came";
    EXPECT_EQ(toasts.back(), "refused");
    EXPECT_TRUE(dialogs.empty());
    EXPECT_TRUE(raised.empty());
}
