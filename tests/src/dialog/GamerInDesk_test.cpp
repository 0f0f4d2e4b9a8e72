// The player card over the real table controller and a scripted server: the figures and lists of a
// profile, a refill with another user, the emoticons greyed for a watcher and thrown when both are
// seated, the friend request and the host's answers, the "@" button, the dimming during throws; the
// voice introduction's and the host answer's rules as rows.
#include "PopupFixture.h"

#include "engine/ui/ListView.h"
#include "modules/dialog/GamerInDesk.h"
#include "modules/game/components/Card.h"
#include "res/config/GameStatus.h"

using nlohmann::json;

namespace {

constexpr int64_t kOther = 2001, kThird = 2002;

class PlayerCard : public PopupFixture {
protected:
    void SetUp() override {
        PopupFixture::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        Cache::instance().user->data["nick"] = "Me";
    }
    void seat(int64_t uin, int seatid) {
        DeskUser u;
        u.uin = uin;
        u.seatid = seatid;
        u.status = UserStatus::USER_STATE_READY;
        desk()._user[uin] = u;
        desk()._currentList.push_back(uin);
    }
    json profile(int64_t uin, const std::string& nick, json more = json::object()) {
        json p = {{"uin", uin},
                  {"nick", nick},
                  {"gold", 123456},
                  {"sex", 1},
                  {"play_times", 30},
                  {"ruchi_ratio", 40},
                  {"ruchi_win_ratio", 25},
                  {"tanpai_ratio", 10},
                  {"is_friend", 0},
                  {"expressions",
                   {{{"id", 1}, {"price", 10}}, {{"id", 2}, {"price", 20}}, {{"id", 3}, {"price", 30}}}}};
        p.update(more);
        return p;
    }
    // Opens (or refills) the card with the profile as the registry does on a seat tap.
    std::shared_ptr<GamerInDesk> card(const json& answerBody, const json& data) {
        answer(CMD::USER_INFO, {0, "UserInfoRsp", answerBody});
        const size_t asked = requests(CMD::USER_INFO).size();
        registry->openGamerView(data);
        EXPECT_TRUE(waitRequests(CMD::USER_INFO, asked + 1));
        EXPECT_TRUE(settle());
        step(0.15);
        return std::dynamic_pointer_cast<GamerInDesk>(registry->openPopup("gamer"));
    }
    static std::vector<std::shared_ptr<eng::ui::Widget>> items(const std::shared_ptr<GamerInDesk>& c) {
        return find<eng::ui::ListView>(c, "phiz_listview")->getItems();
    }
    static std::string text(const std::shared_ptr<GamerInDesk>& c, const char* name) {
        return find<eng::ui::Text>(c, name)->getString();
    }
};

} // namespace

TEST(PlayerCardRules, VoiceIntroductionsAndHostAnswers) {
    const struct {
        const char* url;
        std::optional<int> seconds;
    } voices[] = {
        {"http://127.0.0.1:9/voice/a.amr?voice_time=4", 4},
        {"https://h/a.amr?voice_time=1", 1},
        {"http://127.0.0.1:9/voice/a.amr?voice_time=0", {}},
        {"http://h/a.amr?voice_time=4.5", {}},
        {"http://h/a.amr?voice_time=4x", {}},
        {"http://h/a.amr?voice_time=", {}},
        {"http://h/a.amr", {}},
        {"file:///etc/passwd?voice_time=4", {}},
        {"http://h/a.amr?voice_time=999", 60},
        {"", {}},
    };
    for (const auto& v : voices) {
        EXPECT_EQ(GamerInDesk::voiceSeconds(v.url), v.seconds) << v.url;
    }
    const struct {
        json answer;
        const char* key;
    } answers[] = {
        {{{"ret", 1}}, "oxa_add_friend_desc_1"},   {{{"ret", 7}}, "oxa_add_friend_desc_1"},
        {{{"ret", -4}}, "oxa_add_friend_desc_2"},  {{{"ret", -5}}, "oxa_add_friend_desc_3"},
        {{{"ret", -6}}, "oxa_add_friend_desc_4"},  {{{"ret", -2}}, "oxa_add_friend_desc_0"},
        {{{"ret", 0}}, "oxa_add_friend_desc_0"},   {{{"ret", "1"}}, "oxa_add_friend_desc_0"},
        {{{"ret", 1.5}}, "oxa_add_friend_desc_0"}, {json::object(), "oxa_add_friend_desc_0"},
        {json(), "oxa_add_friend_desc_0"},         {json("garbage"), "oxa_add_friend_desc_0"},
    };
    for (const auto& a : answers) {
        EXPECT_EQ(GamerInDesk::friendAnswerKey(a.answer), a.key) << a.answer.dump();
    }
}

// The own card shows the best hand, five cards at 0.7 spaced by 0.7 card widths; refilled with
// another user, only that user's emoticons remain, greyed and inert while the player watches.
TEST_F(PlayerCard, FiguresBestHandAndARefillWithAnotherUser) {
    const auto own = card(profile(tablefixture::kMe, "Me", {{"max_history_cards", {48, 44, 40, 36, 32}}}),
                          {{"uin", tablefixture::kMe}});
    ASSERT_TRUE(own);
    EXPECT_EQ(text(own, "lbl_nick"), "Me");
    EXPECT_EQ(text(own, "lbl_total_num"), "30");
    EXPECT_EQ(text(own, "lbl_in_num"), "40%");
    EXPECT_EQ(text(own, "lbl_win_num"), "25%");
    EXPECT_EQ(text(own, "lbl_max_win_num"), "10%");
    EXPECT_EQ(text(own, "lbl_interact"), GameTxt::text("supply_bigcardtype"));
    EXPECT_FALSE(find<eng::ui::Widget>(own, "btn_add_friend")->isVisible());
    EXPECT_FALSE(find<eng::ui::Widget>(own, "pan_interact")->isVisible());
    EXPECT_FALSE(find<eng::ui::Widget>(own, "btn_voice")->isVisible());
    EXPECT_FLOAT_EQ(find<eng::ui::Widget>(own, "img_bg")->getContentSize().height,
                    GamerInDesk::OWN_BG_HEIGHT);
    const auto row = find<eng::ui::Widget>(own, "pan_cards");
    ASSERT_EQ(row->getChildrenCount(), 5u);
    const auto first = std::dynamic_pointer_cast<table::Card>(row->getChildren()[0]);
    ASSERT_TRUE(first);
    const float w = first->getContentSize().width;
    for (int i = 0; i < 5; ++i) {
        const auto c = std::dynamic_pointer_cast<table::Card>(row->getChildren()[i]);
        EXPECT_FLOAT_EQ(c->getScaleX(), 0.7f);
        EXPECT_FLOAT_EQ(c->getPositionX(), w * 0.7f * (i + 0.5f) + 7);
        EXPECT_EQ(c->getValue(), 48 - 4 * i);
    }
    EXPECT_FLOAT_EQ(first->getPositionX(), w * 0.35f + 7);

    const auto other = card(profile(kOther, "Lucy"), {{"uin", kOther}, {"openid", "lucy"}});
    EXPECT_EQ(other, own) << "one card, refilled";
    EXPECT_EQ(text(other, "lbl_nick"), "Lucy");
    EXPECT_EQ(row->getChildrenCount(), 0u);
    EXPECT_FALSE(row->isVisible());
    EXPECT_EQ(text(other, "lbl_interact"), GameTxt::text("supply_interactorface"));
    EXPECT_TRUE(find<eng::ui::Widget>(other, "btn_add_friend")->isVisible());
    ASSERT_EQ(items(other).size(), 3u);
    for (const auto& item : items(other)) {
        EXPECT_FALSE(item->isTouchEnabled());
        EXPECT_EQ(item->getColor(), (eng::Color3B{45, 45, 45}));
    }
    EXPECT_TRUE(tap(items(other)[0]));
    EXPECT_TRUE(settle());
    EXPECT_TRUE(requests(CMD::CMD_INTERACT_PHIZ).empty());
    EXPECT_NE(registry->openPopup("gamer"), nullptr) << "a tap on an inert item does not close the card";

    // Another refill: its own three, never six.
    card(profile(kThird, "Bob"), {{"uin", kThird}});
    EXPECT_EQ(items(other).size(), 3u);
}

// Both seated: the items are lit and throw; a refusal is toasted with its configured text and the
// card stays open. A throw that lasts while the card is open dims its four widgets.
TEST_F(PlayerCard, ThrowsFromASeatedPlayerAndTheDimming) {
    seat(tablefixture::kMe, 0);
    seat(kOther, 3);
    const auto c = card(profile(kOther, "Lucy"), {{"uin", kOther}});
    ASSERT_TRUE(c);
    ASSERT_EQ(items(c).size(), 3u);
    EXPECT_EQ(items(c)[1]->getColor(), (eng::Color3B{255, 255, 255}));
    answer(CMD::CMD_INTERACT_PHIZ, {0, "InteractPhizRsp"});
    EXPECT_TRUE(tap(items(c)[1]));
    ASSERT_TRUE(waitRequests(CMD::CMD_INTERACT_PHIZ, 1));
    EXPECT_EQ(requests(CMD::CMD_INTERACT_PHIZ)[0], (json{{"to_uin", kOther}, {"expression_id", 2}}));
    Cache::instance().Config->_errorMsg[1021] = "Not enough gold";
    answer(CMD::CMD_INTERACT_PHIZ, {1021});
    EXPECT_TRUE(tap(items(c)[2]));
    ASSERT_TRUE(waitRequests(CMD::CMD_INTERACT_PHIZ, 2));
    ASSERT_TRUE(settle());
    ASSERT_FALSE(toasts.empty());
    EXPECT_EQ(toasts.back(), "Not enough gold");
    EXPECT_EQ(registry->openPopup("gamer"), c);

    const char* dimmed[] = {"panel_info", "img_split_line_3", "img_bg", "lbl_interact"};
    ko::event().dispatchEvent(ET::SET_USERINFO_OPACITY);
    for (const char* name : dimmed) {
        EXPECT_EQ(find<eng::ui::Widget>(c, name)->getOpacity(), 125) << name;
    }
    ko::event().dispatchEvent(ET::RESUME_USERINFO_OPACITY);
    for (const char* name : dimmed) {
        EXPECT_EQ(find<eng::ui::Widget>(c, name)->getOpacity(), 255) << name;
    }
    close("gamer");
    EXPECT_FALSE(ko::event().hasEvent(ET::SET_USERINFO_OPACITY)) << "the closed card no longer listens";
}

// The friend request: the openid asked for, the host asked with the greeting; 1 closes the card
// with the success text, -5 and -2 leave it open with theirs; a refused look-up shows nothing.
TEST_F(PlayerCard, AddingAFriendThroughTheHost) {
    answer(CMD::CMD_QUERY_OPEN_ID_BY_UIN, {0, "QueryOpenIdByUinRsp", {{"openid", "lucy-open"}}});
    const struct {
        json answer;
        const char* key;
        bool closes;
    } rows[] = {{{{"ret", -5}}, "oxa_add_friend_desc_3", false},
                {{{"ret", -2}}, "oxa_add_friend_desc_0", false},
                {{{"ret", 1}}, "oxa_add_friend_desc_1", true}};
    for (const auto& r : rows) {
        const auto c = card(profile(kOther, "Lucy"), {{"uin", kOther}});
        ASSERT_TRUE(c);
        const size_t asked = platform->friendRequests.size();
        EXPECT_TRUE(tap(find<eng::ui::Button>(c, "btn_add_friend")));
        ASSERT_TRUE(pumpUntil([&] { return platform->friendRequests.size() == asked + 1; }));
        EXPECT_EQ(platform->friendRequests.back(),
                  (std::pair<std::string, std::string>{"lucy-open", "Hi, 我是Me!"}));
        toasts.clear();
        platform->friendAnswer(r.answer);
        EXPECT_EQ(toasts, std::vector<std::string>{GameTxt::text(r.key)});
        EXPECT_EQ(registry->openPopup("gamer") == nullptr, r.closes) << r.key;
    }
    EXPECT_EQ(requests(CMD::CMD_QUERY_OPEN_ID_BY_UIN)[0], (json{{"uin", kOther}}));

    answer(CMD::CMD_QUERY_OPEN_ID_BY_UIN, {1011});
    const auto c = card(profile(kOther, "Lucy"), {{"uin", kOther}});
    const size_t asked = platform->friendRequests.size();
    toasts.clear();
    EXPECT_TRUE(tap(find<eng::ui::Button>(c, "btn_add_friend")));
    ASSERT_TRUE(settle());
    EXPECT_EQ(platform->friendRequests.size(), asked);
    EXPECT_TRUE(toasts.empty());
}

// "@" follows the mention rule when the card is made: it closes the card and opens the chat with the
// nick; a tap elsewhere on the card closes it.
TEST_F(PlayerCard, MentionButtonAndTheBackdrop) {
    auto c = card(profile(kOther, "Lucy"), {{"uin", kOther}});
    EXPECT_FALSE(find<eng::ui::Widget>(c, "btn_call")->isVisible()) << "a watcher may not mention";
    EXPECT_TRUE(tap(find<eng::ui::Widget>(c, "lbl_total_num")));
    EXPECT_EQ(registry->openPopup("gamer"), nullptr);

    seat(tablefixture::kMe, 0);
    seat(kOther, 3);
    c = card(profile(kOther, "Lucy"), {{"uin", kOther}});
    ASSERT_TRUE(find<eng::ui::Widget>(c, "btn_call")->isVisible());
    EXPECT_EQ(find<eng::ui::Button>(c, "btn_call")->getTitleText(), "Lucy");
    // A refill names the new user; a long name shrinks to fit the button.
    const std::string longNick = "Bartholomew";
    c = card(profile(kThird, longNick), {{"uin", kThird}});
    const auto call = find<eng::ui::Button>(c, "btn_call");
    EXPECT_EQ(call->getTitleText(), longNick);
    EXPECT_LT(call->getTitleFontSize(), 28);
    EXPECT_LE(call->getTitleRenderer()->getContentSize().width, call->getContentSize().width)
        << "at font size " << call->getTitleFontSize();
    c = card(profile(kOther, "Lucy"), {{"uin", kOther}});
    std::vector<json> chats;
    ko::event().addEvent(ET::OPEN_VIEW_CHAT_IN_DESK,
                         [&](const std::any& p) { chats.push_back(*std::any_cast<json>(&p)); });
    EXPECT_TRUE(tap(find<eng::ui::Button>(c, "btn_call")));
    EXPECT_EQ(registry->openPopup("gamer"), nullptr);
    EXPECT_EQ(chats, (std::vector<json>{json{{"nick", "Lucy"}}}));
}
