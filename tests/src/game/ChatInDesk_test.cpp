// The chat panel and the emoji panel on the real table (controller, view, panel host) with the
// shipped layouts and art: rows built from the chat pushes, the mention button's rule, who may send
// and what goes out (read from the CHAT requests the server receives), the iOS input bar, the emoji
// panel's pull and taps, and the golden pictures.
#include "TableViewFixture.h"

#include "cache/Cache.h"
#include "engine/core/Director.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"
#include "modules/game/oxacomponents/ChatBubble.h"
#include "modules/game/oxacomponents/ChatInDesk.h"
#include "modules/game/oxacomponents/FaceInDesk.h"
#include "modules/game/oxacomponents/FaceSteps.h"
#include "modules/game/oxacomponents/VoiceManager.h"
#include "music/MusicPlayer.h"
#include "res/config/CMD.h"

namespace {

using nlohmann::json;
using tablefixture::kMe;
namespace P = InDeskPanelName;

constexpr int64_t kOther = 2001, kThird = 2002;

class ChatInDeskTest : public TableViewFixture {
protected:
    void SetUp() override {
        TableViewFixture::SetUp();
        ChatInDesk::install();
        FaceInDesk::install();
        Cache::instance().chat.clear();
        VoiceManager::reset();
        answer(CMD::CHAT, {0, "ChatRsp"});
    }
    void TearDown() override {
        VoiceManager::reset();
        for (const char* name : P::all) {
            InDeskPanel::setFactory(name, nullptr);
        }
        TableViewFixture::TearDown();
    }

    // The own entry: `meStatus` 0 watches; the room owner is `owner`.
    void enterWith(int meStatus, int others, int64_t owner = kOther) {
        json users = json::array();
        for (int i = 0; i < others; ++i) {
            users.push_back(user(kOther + i, i, 1030, 500, {{"nick", "Guest " + std::to_string(i)}}));
        }
        if (meStatus) {
            users.push_back(user(kMe, 5, meStatus, 500));
        }
        enter(users, {{"cm_data", {{"name", "desk"}, {"remain_time", 3600}, {"master_uin", owner}}}});
    }
    void chat(int64_t from, int type, const std::string& content, const std::string& nick = "") {
        push(ET::NET_CHAT_NOTICE_EVT, CMD::CHAT_NOTICE_EVT, "EvtChatNotice",
             {{"op_uin", from}, {"content_type", type}, {"content", content}, {"nick", nick}, {"gender", 1}});
    }
    std::shared_ptr<ChatInDesk> openChat(const json& data = nullptr) {
        ko::event().dispatchEvent(ET::OPEN_VIEW_CHAT_IN_DESK, data);
        step(0.3);
        return panel();
    }
    std::shared_ptr<ChatInDesk> panel() const {
        const auto it = view()->m_handlerInDesk.find(P::chat);
        return it == view()->m_handlerInDesk.end() ? nullptr
                                                   : std::dynamic_pointer_cast<ChatInDesk>(it->second);
    }
    // A touch that begins and ends on the widget's centre (or `at`, in world points).
    void tap(const std::shared_ptr<eng::Node>& node) {
        ASSERT_TRUE(node);
        const auto size = node->getContentSize();
        tapAt(node->convertToWorldSpace({size.width / 2, size.height / 2}));
    }
    void tapAt(eng::Vec2 at, eng::Vec2 moved = {}) {
        auto& touches = eng::Director::getInstance()->getTouchDispatcher();
        touches.touchBegan(1, at);
        touches.touchEnded(1, at + moved);
        step(0.05);
    }
    void type(const std::shared_ptr<ChatInDesk>& p, const std::string& text) {
        ASSERT_TRUE(p->editwords);
        p->editwords->setString(text);
    }
    std::vector<json> sent() {
        settle();
        return requests(CMD::CHAT);
    }
    static std::shared_ptr<eng::ui::Widget> in(const std::shared_ptr<eng::Node>& root, const char* name) {
        return eng::ui::Widget::seekByName(root, name, false);
    }
};

} // namespace

// Rows: one per record, built once; a row per new message while open, the list at its bottom; own rows
// on the right; a 35 s clip widens its bubble by 120 and reads 35"; a text exactly line_max_width wide
// stays on one line, a longer one wraps and a tall one grows its row.
TEST_F(ChatInDeskTest, RowsFollowTheHistory) {
    enterWith(1030, 2);
    for (int i = 0; i < 30; ++i) {
        chat(i % 2 ? kMe : kOther, 2, "message " + std::to_string(i));
    }
    const auto p = openChat();
    ASSERT_TRUE(p && p->built());
    EXPECT_EQ(p->rowCount(), 30u);
    chat(kOther, 1, "http://127.0.0.1:1/voice/a.amr?voice_time=35");
    EXPECT_EQ(p->rowCount(), 31u);
    const auto list = std::dynamic_pointer_cast<eng::ui::ListView>(p->widget("list_record"));
    ASSERT_TRUE(list);
    EXPECT_NEAR(list->getInnerContainer()->getPositionY(), 0, 0.5) << "scrolled to the bottom";

    EXPECT_GT(in(p->rowAt(1), "img_head_bg")->getPositionX(), 240) << "own row on the right";
    EXPECT_LT(in(p->rowAt(0), "img_head_bg")->getPositionX(), 240);
    const auto voice = in(p->rowAt(30), "img_voice_content_bg");
    ASSERT_TRUE(voice && voice->isVisible());
    EXPECT_FLOAT_EQ(voice->getContentSize().width,
                    in(p->rowAt(0), "img_voice_content_bg")->getContentSize().width + 120);
    EXPECT_EQ(std::dynamic_pointer_cast<eng::ui::Text>(in(p->rowAt(30), "lbl_time"))->getString(), "35\"");
    EXPECT_FALSE(in(p->rowAt(30), "img_text_content_bg")->isVisible());

    const std::string exact = ChatBubble::kMeasureText;
    chat(kOther, 2, "x");
    chat(kOther, 2, exact);
    chat(kOther, 2, exact + exact + exact + exact + "x");
    const auto height = [&](size_t i) {
        return std::dynamic_pointer_cast<eng::ui::Text>(in(p->rowAt(i), "lbl_txt"))
            ->getVirtualRendererSize()
            .height;
    };
    EXPECT_FLOAT_EQ(height(32), height(31)) << "one line";
    EXPECT_FLOAT_EQ(in(p->rowAt(32), "img_text_content_bg")->getContentSize().width, p->line_max_width + 40);
    EXPECT_GT(height(33), 2 * height(31)) << "wrapped";
    EXPECT_FLOAT_EQ(in(p->rowAt(33), "img_text_content_bg")->getContentSize().width, p->line_max_width + 40);
    EXPECT_FLOAT_EQ(p->rowAt(33)->getContentSize().height, 110 + height(33) - 50);
    EXPECT_FLOAT_EQ(p->rowAt(31)->getContentSize().height, 110);

    // Closed and opened again: every record gets its row anew.
    ko::event().dispatchEvent(ET::REMOVE_VIEW_CHAT_IN_DESK);
    step(0.3);
    EXPECT_FALSE(panel());
    EXPECT_EQ(openChat()->rowCount(), 34u);
}

// A refresh builds only the new rows: a long history does not cost a rebuild per message.
TEST_F(ChatInDeskTest, ARefreshBuildsOnlyNewRows) {
    enterWith(1030, 1);
    for (int i = 0; i < 1000; ++i) {
        Cache::instance().chat.push_back(
            {{"op_uin", kOther}, {"content_type", 0}, {"content", "emoji_2"}, {"sex", 0}});
    }
    const auto p = openChat();
    ASSERT_EQ(p->rowCount(), 1000u);
    const auto first = p->rowAt(0);
    chat(kOther, 2, "one more");
    EXPECT_EQ(p->rowCount(), 1001u);
    EXPECT_EQ(p->rowAt(0), first) << "rows are never rebuilt";
}

// The mention button: shown for a seated player with another seated, hidden alone; shown for a room
// owner who watches while one plays; never for a watcher.
TEST_F(ChatInDeskTest, MentionButtonRule) {
    struct Row {
        int meStatus, others;
        int64_t owner;
        bool shown;
    } rows[] = {{1030, 1, kOther, true}, {1030, 0, 0, false}, {0, 1, kMe, true}, {0, 2, kOther, false}};
    for (const auto& r : rows) {
        ko::event().dispatchEvent(ET::REMOVE_VIEW_CHAT_IN_DESK);
        step(0.3);
        enterWith(r.meStatus, r.others, r.owner);
        const auto p = openChat();
        ASSERT_TRUE(p);
        EXPECT_EQ(p->widget("btn_ante")->isVisible(), r.shown)
            << r.meStatus << " " << r.others << " " << r.owner;
    }
}

// What the box sends: trimmed text as type 2, an exact emoji name as type 0 (a trailing blank is
// trimmed), nothing for blanks; twice line_max_width is sent, wider is refused and kept.
TEST_F(ChatInDeskTest, SendingFromTheBox) {
    enterWith(1030, 1);
    const auto p = openChat();
    const std::string measure = ChatBubble::kMeasureText;
    struct Row {
        std::string typed;
        json request; // null: nothing goes out
        std::string left;
    } rows[] = {{"  word  ", {{"content_type", 2}, {"content", "word"}}, ""},
                {"emoji_3", {{"content_type", 0}, {"content", "emoji_3"}}, ""},
                {"emoji_3 ", {{"content_type", 0}, {"content", "emoji_3"}}, ""},
                {"   ", nullptr, "   "},
                {measure + measure, {{"content_type", 2}, {"content", measure + measure}}, ""},
                {measure + measure + "x", nullptr, measure + measure + "x"}};
    size_t count = 0;
    for (const auto& r : rows) {
        type(p, r.typed);
        toasts.clear();
        tap(p->widget("btn_send"));
        const auto got = sent();
        ASSERT_EQ(got.size(), count + (r.request.is_null() ? 0 : 1)) << r.typed;
        if (!r.request.is_null()) {
            EXPECT_EQ(got.back(), r.request) << r.typed;
            ++count;
        }
        EXPECT_EQ(p->editwords->getString(), r.left) << r.typed;
    }
    EXPECT_EQ(toasts, (std::vector<std::string>{GameTxt::text("game_chat_too_long")}));

    // With the mention list open the send button only closes it.
    tap(p->widget("btn_ante"));
    ASSERT_TRUE(p->mentionListShown());
    type(p, "hello");
    tap(p->widget("btn_send"));
    EXPECT_FALSE(p->mentionListShown());
    EXPECT_EQ(sent().size(), count);
    // A mention row puts "@nick " into the box and closes the list.
    tap(p->widget("btn_ante"));
    const auto mentions = std::dynamic_pointer_cast<eng::ui::ListView>(p->widget("list_ante"));
    ASSERT_EQ(mentions->getItems().size(), 1u);
    tap(mentions->getItems()[0]);
    EXPECT_EQ(p->editwords->getString(), "@Guest 0 ");
    EXPECT_FALSE(p->mentionListShown());
    EXPECT_FALSE(p->widget("btn_ante")->isVisible());
}

// A watcher who is not the room owner finds the box covered: the cover and the send button give the
// no-permission toast; sitting down keeps the cover until the panel is opened again.
TEST_F(ChatInDeskTest, WatchersMayNotWrite) {
    enterWith(0, 1);
    auto p = openChat();
    const auto cover = p->widget("chat_textfile_bt");
    ASSERT_TRUE(cover && cover->isVisible());
    toasts.clear();
    tap(cover);
    type(p, "hi");
    tap(p->widget("btn_send"));
    EXPECT_EQ(toasts, (std::vector<std::string>(2, GameTxt::text("game_chat_no_permission"))));
    EXPECT_TRUE(sent().empty());
    push(ET::NET_SIT_DOWN_EVT, CMD::SIT_DOWN_EVT, "EvtDeskUserSitDown",
         {{"op_uin", kMe}, {"users", {user(kOther, 0, 1030, 500), user(kMe, 5, 1020, 500)}}});
    step(0.1);
    EXPECT_TRUE(p->widget("chat_textfile_bt")->isVisible()) << "decided when the panel was built";
    ko::event().dispatchEvent(ET::REMOVE_VIEW_CHAT_IN_DESK);
    step(0.3);
    p = openChat();
    EXPECT_FALSE(p->widget("chat_textfile_bt")->isVisible());
}

// Row taps: an emoji row copies its name into the box; a voice row whose clip has arrived plays in
// front of the queue, interrupting the clip that plays; one without its clip does nothing; a head opens
// the player card.
TEST_F(ChatInDeskTest, RowTaps) {
    enterWith(1030, 1);
    chat(kOther, 0, "emoji_5");
    Cache::instance().chat.push_back(
        {{"op_uin", kOther},
         {"content_type", 1},
         {"sex", 0},
         {"content", {{"uin", kOther}, {"duration", 4}, {"uuid", "u1"}, {"file", "/tmp/a.amr"}}}});
    Cache::instance().chat.push_back({{"op_uin", kOther},
                                      {"content_type", 1},
                                      {"sex", 0},
                                      {"content", {{"uin", kOther}, {"duration", 4}, {"uuid", "u2"}}}});
    const auto p = openChat();
    ASSERT_EQ(p->rowCount(), 3u);
    tap(in(p->rowAt(0), "img_face_content_bg"));
    EXPECT_EQ(p->editwords->getString(), "emoji_5");

    auto& voices = VoiceManager::get();
    voices.addVoice({{"uin", kThird}, {"duration", 10}, {"uuid", "playing"}});
    ASSERT_TRUE(voices.isPlayingVoice);
    tap(in(p->rowAt(2), "img_voice_content_bg"));
    EXPECT_EQ(voices.queueVoices[static_cast<size_t>(voices.voiceHead - 2)]["uuid"], "playing")
        << "no clip yet";
    tap(in(p->rowAt(1), "img_voice_content_bg"));
    EXPECT_TRUE(voices.isPlayingVoice);
    EXPECT_EQ(voices.queueVoices[static_cast<size_t>(voices.voiceHead - 2)]["uuid"], "u1");
    step(5.2);
    EXPECT_FALSE(voices.isPlayingVoice) << "the interrupted clip is not resumed";

    tap(in(p->rowAt(0), "img_head"));
    ASSERT_FALSE(dialogs.empty());
    EXPECT_EQ(dialogs.back(), (json{{"name", "gamer"}, {"data", {{"uin", kOther}}}}));
}

// The iOS input bar sends the text as typed (an emoji name with a blank goes as text), and the player
// card's {nick} opens it with "@nick ".
TEST_F(ChatInDeskTest, TheIosBarSendsAsTyped) {
    enterWith(1030, 1);
    const auto p = openChat();
    p->isIosVersion = true;
    p->updateWithData({{"nick", "Bob"}});
    EXPECT_EQ(p->editwords->getString(), "@Bob ");
    ASSERT_TRUE(p->isShowVirtualEditBoxing);
    ASSERT_TRUE(p->editName);
    EXPECT_EQ(p->editName->getString(), "@Bob ");
    p->editName->setString("emoji_3 ");
    tap(p->widget("btn_send_ios"));
    p->updateWithData({{"nick", "Bob"}});
    p->editName->setString(" word");
    tap(p->widget("btn_send_ios"));
    const auto got = sent();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], (json{{"content_type", 2}, {"content", "emoji_3 "}}));
    EXPECT_EQ(got[1], (json{{"content_type", 2}, {"content", " word"}}));
    EXPECT_FALSE(p->isShowVirtualEditBoxing);
}

// The emoji panel: a 60-point pull in one step, taps from a 300-point step, a swipe released at 121
// opens it with every emoji home and at 120 closes it; a tap sends its name and closes the panel, a
// tap between emoji or a touch that moves 5 points sends nothing.
TEST_F(ChatInDeskTest, EmojiPanel) {
    enterWith(0, 1);
    const auto facePanel = [this] {
        const auto it = view()->m_handlerInDesk.find(P::face);
        return it == view()->m_handlerInDesk.end() ? nullptr
                                                   : std::dynamic_pointer_cast<FaceInDesk>(it->second);
    };
    auto& touches = eng::Director::getInstance()->getTouchDispatcher();
    const eng::Vec2 from{375, 500};
    touches.touchBegan(1, from);
    touches.touchMoved(1, from + eng::Vec2(0, 60));
    step(0.05);
    auto f = facePanel();
    ASSERT_TRUE(f);
    const auto& e = f->emoji();
    EXPECT_FLOAT_EQ(e[1]->getPositionY(), 170);
    EXPECT_FLOAT_EQ(e[2]->getPositionY(), 170);
    EXPECT_FLOAT_EQ(e[3]->getPositionY(), 160);
    EXPECT_FLOAT_EQ(e[14]->getPositionY(), 50 - 120);
    EXPECT_FALSE(f->isClickEnabled);
    touches.touchMoved(1, from + eng::Vec2(0, 120));
    touches.touchEnded(1, from + eng::Vec2(0, 120));
    step(0.3);
    EXPECT_FALSE(facePanel()) << "released at 120";

    touches.touchBegan(1, from);
    touches.touchMoved(1, from + eng::Vec2(0, 121));
    touches.touchEnded(1, from + eng::Vec2(0, 121));
    step(0.3);
    f = facePanel();
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->isClickEnabled);
    for (int n = 1; n <= FaceSteps::kCount; ++n) {
        EXPECT_EQ(f->emoji()[n]->getPosition(), FaceSteps::home(n)) << n;
    }
    const auto world = [&](int n) {
        return f->emoji()[n]->getParent()->convertToWorldSpace(FaceSteps::home(n));
    };
    tapAt(world(8), {5, 0});
    tapAt((world(1) + world(2)) * 0.5f);
    EXPECT_TRUE(sent().empty());
    EXPECT_TRUE(facePanel());
    tapAt(world(8));
    step(0.3);
    EXPECT_FALSE(facePanel());
    EXPECT_EQ(sent(), (std::vector<json>{{{"content_type", 0}, {"content", "emoji_8"}}}));
}

// Voice rows as drawn, own and others', short, long and without a duration: the speaker and its waves
// lie inside the bubble's body on every pixel line (read from a frame drawn at the design size), and the
// seconds stand beside the bubble on the side away from the head, inside the panel.
TEST_F(ChatInDeskTest, VoiceRowsFitTheirBubbles) {
    enterWith(1030, 2);
    chat(kOther, 1, "http://127.0.0.1:1/voice/a.amr?voice_time=5");
    chat(kMe, 1, "http://127.0.0.1:1/voice/b.amr?voice_time=5");
    chat(kOther, 1, "http://127.0.0.1:1/voice/c.amr?voice_time=35");
    chat(kMe, 1, "http://127.0.0.1:1/voice/d.amr?voice_time=35");
    auto& music = MusicPlayer::get();
    const bool before = music.getChatEffectsEnabled();
    music.setEffectsEnabledChat(true); // voice chat off: the rows keep the address text
    chat(kOther, 1, "http://127.0.0.1:1/voice/e.amr?voice_time=3");
    chat(kMe, 1, "http://127.0.0.1:1/voice/f.amr?voice_time=3");
    music.setEffectsEnabledChat(before);
    const auto p = openChat();
    ASSERT_TRUE(p && p->rowCount() == 6);
    step(0.2);
    for (std::size_t i = 0; i < p->rowCount(); ++i) {
        in(p->rowAt(i), "img_head_bg")->setVisible(false); // heads have light pixels of their own
    }
    auto renderer = eng::Renderer::create({750, 1334, true, true});
    ASSERT_TRUE(renderer);
    renderer->render(scene);
    const std::string path = buildDir() + "/chat_voice_rows.png";
    ASSERT_TRUE(renderer->saveScreenshot(path));
    const auto frame = golden::load(path);
    ASSERT_TRUE(frame);
    const auto pixel = [&](int x, int y) {
        return static_cast<const std::uint8_t*>(frame->pixels) + y * frame->pitch + x * 4;
    };
    const auto near = [](const std::uint8_t* px, eng::Color3B c) {
        return std::abs(px[0] - c.r) <= 24 && std::abs(px[1] - c.g) <= 24 && std::abs(px[2] - c.b) <= 24;
    };
    const auto white = [](const std::uint8_t* px) { return px[0] > 230 && px[1] > 230 && px[2] > 230; };

    for (std::size_t i = 0; i < p->rowCount(); ++i) {
        const bool mine = i % 2 == 1;
        const auto row = p->rowAt(i);
        const auto bubble = in(row, "img_voice_content_bg");
        ASSERT_TRUE(bubble && bubble->isVisible());
        const eng::Color3B fill = mine ? eng::Color3B{0x4f, 0x9d, 0x69} : eng::Color3B{0x3c, 0x4a, 0x5e};
        const auto size = bubble->getContentSize();
        const auto low = bubble->convertToWorldSpace({0, 0});
        const auto high = bubble->convertToWorldSpace({size.width, size.height});
        int iconLines = 0;
        for (int y = frame->h - static_cast<int>(high.y) + 1; y < frame->h - static_cast<int>(low.y) - 1;
             ++y) {
            int fillFrom = frame->w, fillTo = -1, iconFrom = frame->w, iconTo = -1;
            for (int x = std::max(0, static_cast<int>(low.x) - 20);
                 x < std::min(frame->w, static_cast<int>(high.x) + 20); ++x) {
                if (near(pixel(x, y), fill)) {
                    fillFrom = std::min(fillFrom, x);
                    fillTo = std::max(fillTo, x);
                } else if (white(pixel(x, y))) {
                    iconFrom = std::min(iconFrom, x);
                    iconTo = std::max(iconTo, x);
                }
            }
            if (iconTo < 0) {
                continue;
            }
            ++iconLines;
            EXPECT_GE(iconFrom, fillFrom + 3) << "row " << i << ", line " << y << ": the speaker's left end";
            EXPECT_LE(iconTo, fillTo - 3) << "row " << i << ", line " << y << ": the speaker's right end";
        }
        EXPECT_GT(iconLines, 15) << "row " << i << ": the speaker is drawn";

        const auto time = std::dynamic_pointer_cast<eng::ui::Text>(in(row, "lbl_time"));
        ASSERT_TRUE(time);
        EXPECT_EQ(time->getString(), i < 4 ? (i < 2 ? "5\"" : "35\"") : "");
        if (i >= 4) {
            continue;
        }
        const auto box = time->getBoundingBox();
        const auto from = row->convertToWorldSpace(box.origin);
        const auto to = row->convertToWorldSpace({box.getMaxX(), box.getMaxY()});
        if (mine) {
            EXPECT_LT(to.x, low.x) << "row " << i << ": the seconds left of the own bubble";
            EXPECT_GT(from.x, 0);
        } else {
            EXPECT_GT(from.x, high.x) << "row " << i << ": the seconds right of the bubble";
            EXPECT_LT(to.x, 500) << "row " << i << ": inside the panel";
        }
        EXPECT_GT(from.y, low.y) << "row " << i;
        EXPECT_LT(to.y, high.y) << "row " << i;
    }
}

// The pictures: the history (own rows right, others left, an emoji, a 5" and an own 12" voice row, a
// wrapped text, the room owner's badge), the mention list, a watcher's covered box and the emoji panel
// at rest.
TEST_F(ChatInDeskTest, Golden) {
    enterWith(1030, 2, kOther);
    chat(kOther, 2, "Hello everyone, nice to meet you!");
    chat(kMe, 2, "hi");
    chat(kThird, 0, "emoji_4");
    chat(kOther, 1, "http://127.0.0.1:1/voice/a.amr?voice_time=5");
    chat(kMe, 1, "http://127.0.0.1:1/voice/b.amr?voice_time=12");
    chat(kMe, 2, "Stop arguing, let's focus on the game and play till dawn!");
    chat(kMe, 0, "emoji_11");
    auto p = openChat();
    ASSERT_TRUE(p);
    step(0.2);
    expectGolden("chat");
    tap(p->widget("btn_ante"));
    ASSERT_TRUE(p->mentionListShown());
    step(0.1);
    expectGolden("chat_mentions");

    ko::event().dispatchEvent(ET::REMOVE_VIEW_CHAT_IN_DESK);
    step(0.3);
    enterWith(0, 2, kOther);
    p = openChat();
    ASSERT_TRUE(p);
    step(0.2);
    expectGolden("chat_watcher");
    ko::event().dispatchEvent(ET::REMOVE_VIEW_CHAT_IN_DESK);
    step(0.3);

    ko::event().dispatchEvent(ET::OPEN_VIEW_FACE_IN_DESK);
    step(0.5);
    expectGolden("emoji_panel");
}
