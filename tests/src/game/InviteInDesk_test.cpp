// The invite panel on the real table (controller, view, panel host) over the scripted server: the
// friends listed (seated ones left out, watchers in), ticks and the invitation (one host call, one
// CMD_INVITE_FRIEND, both with the openids joined by commas), nothing sent without a tick, the share
// buttons of a group desk, the list's height, and the invitation through the bridge's JSON encoder.
#include "TableViewFixture.h"

#include "cache/Cache.h"
#include "cache/FriendInfo.h"
#include "engine/core/Director.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "modules/game/oxacomponents/InviteInDesk.h"
#include "res/config/CMD.h"

namespace {

using nlohmann::json;
using tablefixture::kMe;
namespace P = InDeskPanelName;

constexpr int64_t kSeated = 2001, kWatcher = 2002, kAway = 2003, kFourth = 2004;

class InviteInDeskTest : public TableViewFixture {
protected:
    void SetUp() override {
        TableViewFixture::SetUp();
        InviteInDesk::install();
        answer(CMD::CMD_INVITE_FRIEND, {0, "InviteFriendRsp"});
        answer(CMD::FRIEND_ONLINE, {0,
                                    "FriendOnlineRsp",
                                    {{"friends",
                                      {friendOf(kSeated, "seated"), friendOf(kWatcher, "watcher"),
                                       friendOf(kAway, "away"), friendOf(kFourth, "fourth")}}}});
        ko::event().addEvent(ET::REMOVE_VIEW_INVITE_IN_DESK, [this] {
            ++closed;
            view()->removeViewInDesk(P::invite);
        });
    }
    void TearDown() override {
        for (const char* name : P::all) {
            InDeskPanel::setFactory(name, nullptr);
        }
        TableViewFixture::TearDown();
    }
    static json friendOf(int64_t uin, const std::string& openid) {
        return {{"uin", uin}, {"openid", openid}, {"nick", "Nick " + openid}, {"gold", 15000}, {"sex", 0}};
    }
    // The own entry: seated at seat 5 or watching, kSeated at seat 0, kWatcher watching.
    void enterWith(bool seated, json cm = json::object()) {
        json users = json::array({user(kSeated, 0, 1030, 500)});
        if (seated) {
            users.push_back(user(kMe, 5, 1030, 500));
        }
        cm.merge_patch({{"name", "Desk \"A\" \\ 牌局"}, {"last_time", 7200}, {"master_uin", kSeated}});
        enter(users, {{"cm_data", cm}, {"invite_code", "135790"}, {"round_id", 77}});
    }
    std::shared_ptr<InviteInDesk> openInvite() {
        ko::event().dispatchEvent(ET::OPEN_VIEW_INVITE_IN_DESK);
        EXPECT_TRUE(pumpUntil([&] { return panel() != nullptr; }));
        step(0.3);
        return panel();
    }
    std::shared_ptr<InviteInDesk> panel() const {
        const auto it = view()->m_handlerInDesk.find(P::invite);
        return it == view()->m_handlerInDesk.end() ? nullptr
                                                   : std::dynamic_pointer_cast<InviteInDesk>(it->second);
    }
    static std::shared_ptr<eng::ui::Widget> part(const std::shared_ptr<InviteInDesk>& p,
                                                 const std::string& name) {
        return eng::ui::Widget::seekByName(std::dynamic_pointer_cast<eng::ui::Widget>(p->getChildren()[0]),
                                           name, false);
    }
    static std::vector<std::shared_ptr<eng::ui::Widget>> rows(const std::shared_ptr<InviteInDesk>& p) {
        return std::dynamic_pointer_cast<eng::ui::ListView>(part(p, "listview"))->getItems();
    }
    static void tapOn(const std::shared_ptr<eng::Node>& n) {
        const auto s = n->getContentSize();
        eng::Director::getInstance()->injectTap(n->convertToWorldSpace({s.width / 2, s.height / 2}));
    }
    int closed = 0;
};

} // namespace

TEST(InviteInDeskList, HeightFollowsTheScreen) {
    EXPECT_FLOAT_EQ(InviteInDesk::listHeight(1334), 790);
    EXPECT_FLOAT_EQ(InviteInDesk::listHeight(1334 * 1.2f), 790 * 1.2f);
    EXPECT_FLOAT_EQ(InviteInDesk::listHeight(1334 * 0.86f), 790 * 0.86f);
    EXPECT_FLOAT_EQ(InviteInDesk::listHeight(1000), 790 * 0.75f);
}

// A friend seated here is left out, a watcher listed; three ticked rows make one host call and one
// command with "watcher,away,fourth"; the invitation carries the desk, no ante as 0 and the own seat.
TEST_F(InviteInDeskTest, ThreeTickedFriendsAreInvitedOnce) {
    enterWith(true);
    Cache::instance().FriendInfo->saveRemarkList(json::array({{{"openid", "away"}, {"nick", "Remarked"}}}));
    const auto p = openInvite();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->rowOpenids(), (std::vector<std::string>{"watcher", "away", "fourth"}));
    const auto r = rows(p);
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(eng::ui::Widget::seekAs<eng::ui::Text>(r[1], "lbl_nick", false)->getString(), "Remarked");
    EXPECT_EQ(eng::ui::Widget::seekAs<eng::ui::Text>(r[0], "lbl_nick", false)->getString(), "Nick watcher");
    for (const auto& row : r) {
        tapOn(row);
    }
    tapOn(r[2]);
    tapOn(r[2]); // off and on again
    EXPECT_TRUE(eng::ui::Widget::seekAs<eng::ui::CheckBox>(r[2], "cbox", false)->isSelected());
    tapOn(part(p, "btn_ok"));
    EXPECT_EQ(closed, 1);
    ASSERT_TRUE(waitRequests(CMD::CMD_INVITE_FRIEND, 1));
    EXPECT_TRUE(settle());
    EXPECT_EQ(requests(CMD::CMD_INVITE_FRIEND),
              (std::vector<json>{json{{"openid_list", "watcher,away,fourth"}}}));
    ASSERT_EQ(platform->invitations.size(), 1u);
    const json& inv = platform->invitations[0];
    EXPECT_EQ(inv["data"], "watcher,away,fourth");
    EXPECT_EQ(inv["invite_code"], "135790");
    EXPECT_EQ(inv["room_name"], "Desk \"A\" \\ 牌局");
    EXPECT_EQ(inv["poker_id"], 77);
    EXPECT_EQ(inv["last_time"], 7200);
    EXPECT_EQ(inv["previous_bet"], 0);
    EXPECT_EQ(inv["seatid"], 5);
    // The bridge hands the record to Android as JSON text: quotes, the backslash and Chinese survive.
    EXPECT_EQ(json::parse(inv.dump()), inv);
    EXPECT_EQ(json::parse(inv.dump())["room_name"], "Desk \"A\" \\ 牌局");
}

// Nothing ticked: the button only closes the panel. A watcher's invitation names no seat.
TEST_F(InviteInDeskTest, NothingTickedSendsNothingAndAWatcherHasNoSeat) {
    enterWith(false);
    const auto p = openInvite();
    ASSERT_TRUE(p);
    tapOn(part(p, "btn_ok"));
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(settle());
    EXPECT_TRUE(requests(CMD::CMD_INVITE_FRIEND).empty());
    EXPECT_TRUE(platform->invitations.empty());
    EXPECT_FALSE(InviteInDesk::invitation("x").contains("seatid"));
}

// On a group desk a guest's share buttons are grey and take no touches; the owner's work, and a
// share tap closes the panel at once. Inviting stays open to all.
TEST_F(InviteInDeskTest, GroupDeskShareButtons) {
    enterWith(true);
    desk().group_id = 9;
    auto p = openInvite();
    ASSERT_TRUE(p);
    for (const char* name : {"btn_wx", "btn_facebook"}) {
        EXPECT_FALSE(part(p, name)->isTouchEnabled()) << name;
        EXPECT_EQ(part(p, name)->getColor(), (eng::Color3B{165, 165, 165})) << name;
    }
    EXPECT_EQ(std::dynamic_pointer_cast<eng::ui::Text>(part(p, "lbl_tip_content_1"))->getString(),
              GameTxt::text("game_invite_tip_content_1_1"));
    EXPECT_TRUE(part(p, "btn_ok")->isTouchEnabled());
    eng::Director::getInstance()->injectTap({100, 600}); // the background left of the panel
    EXPECT_EQ(closed, 1);

    desk()._customize_info.master_uin = kMe;
    step(0.5); // the panel has slid away
    p = openInvite();
    ASSERT_TRUE(p);
    EXPECT_TRUE(part(p, "btn_wx")->isTouchEnabled());
    tapOn(part(p, "btn_wx"));
    EXPECT_EQ(closed, 2);
}

// The panel over the table with three friends, the second one ticked.
TEST_F(InviteInDeskTest, Picture) {
    enterWith(true);
    const auto p = openInvite();
    ASSERT_TRUE(p);
    tapOn(rows(p)[1]);
    expectGolden("invite");
}
