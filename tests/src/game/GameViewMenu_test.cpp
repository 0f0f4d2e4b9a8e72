// The table view's menu, pull gestures, chat buttons, voice button and invite button on a bare view
// with injected touches and the clock stepped by hand; the events the view raises are recorded.
#include "ViewRestFixture.h"
#include "support/GameViewProbe.h"

#include "cache/GlobalInfo.h"
#include "core/ET.h"
#include "engine/core/Director.h"
#include "engine/render/Sprite.h"
#include "modules/game/components/Menu.h"
#include "modules/game/components/button/UserSeatBtn.h"
#include "modules/game/components/user/MySelfUser.h"
#include "modules/game/components/user/UserInviteBtn.h"
#include "modules/game/oxacomponents/PlaceholderPanel.h"
#include "music/MusicPlayer.h"

#include <gtest/gtest.h>

using nlohmann::json;

namespace {

// Drives the table view's touch handling with injected touches and judges it by the events it
// raises and the state it is left in. SetUp has the listed events written as lines of text into
// `events`, then switches on the view's touches, buttons and menu. A tap on the menu or voice
// button ends in an event, so the tests call showMenu and startRecordVoice by hand to play the
// part of whoever answers it. probe(view) gives them the menu, the recorder's code and the seat
// buttons to read or set.
class GameViewMenuTest : public ViewRestFixture {
protected:
    // The recorders are registered before the view's three init calls, so an event raised during
    // those calls would land in `events` too.
    void SetUp() override {
        ViewRestFixture::SetUp();
        for (int id :
             {ET::OPEN_VIEW_FACE_IN_DESK, ET::FACE_APPEAR_ANIMATION, ET::REMOVE_VIEW_FACE_IN_DESK,
              ET::OPEN_VIEW_RIGHT_IN_DESK, ET::REMOVE_VIEW_RIGHT_IN_DESK, ET::OPEN_VIEW_RECORD_IN_DESK,
              ET::OPEN_VIEW_PROFIT_IN_DESK, ET::OPEN_VIEW_CHAT_IN_DESK, ET::GAME_SHOW_MENU,
              ET::START_RECORD_AUDIO, ET::STOP_RECORD_AUDIO, ET::CANCEL_RECORD_AUDIO}) {
            // `id` is captured by value because the handler outlives the loop that registers it.
            ko::event().addEvent(id, [this, id](const std::any& p) {
                // The pointer form of any_cast gives null instead of throwing when the payload is
                // not json, so an event raised without one is still recorded.
                const auto* t = std::any_cast<json>(&p);
                // A line is the event's name, then a space and the payload's dump. A missing, null
                // or empty payload leaves the bare name, so the expected strings cannot tell these
                // apart. A distance held as a floating number dumps as 51.0, not 51.
                events.push_back(std::string(ET::nameOf(id)) + (t && !t->empty() ? " " + t->dump() : ""));
            });
        }
        view->initTouchEvent();
        view->initBtn();
        view->initMenu();
    }
    // A touch on the bare table from `from` through `moves` (relative) to `end` (relative).
    void drag(eng::Vec2 from, const std::vector<eng::Vec2>& moves, eng::Vec2 end) {
        // Each move is counted from `from`, not from the move before: from x 400, the moves -60
        // and -70 touch 340 and then 330.
        auto* d = eng::Director::getInstance();
        d->injectTouchBegan(from);
        for (const auto& m : moves) {
            d->injectTouchMoved(from + m);
        }
        d->injectTouchEnded(from + end);
    }
    // Puts a placeholder into the view's table of open panels under the panel's name, so the view
    // takes the panel as open without an open event having been handled.
    void openPanel(const char* name) { view->m_handlerInDesk[name] = PlaceholderPanel::create(name); }
    std::shared_ptr<eng::ui::Widget> widget(const char* name) {
        return eng::ui::Widget::seekByName(view->gui, name);
    }
    std::vector<std::string> events;
};

} // namespace

TEST_F(GameViewMenuTest, PullsOnTheBareTableRaiseThePanelsEvents) {
    const eng::Vec2 table{400, 600};
    // The move by 51 is enough to open the panel without animation and to report the distance. The
    // release at 121 opens it for good and sends 10000 as the distance.
    drag(table, {{0, 51}}, {0, 121});
    EXPECT_EQ(events, (std::vector<std::string>{R"(OPEN_VIEW_FACE_IN_DESK {"animation":false})",
                                                R"(FACE_APPEAR_ANIMATION {"distance":51.0})",
                                                R"(OPEN_VIEW_FACE_IN_DESK {"animation":true})",
                                                R"(FACE_APPEAR_ANIMATION {"distance":10000.0})"}));
    events.clear();
    // One unit less at the release, 120 instead of 121, takes the panel away again: the limit
    // itself does not count as pulled far enough.
    drag(table, {{0, 80}}, {0, 120});
    EXPECT_EQ(events.back(), "REMOVE_VIEW_FACE_IN_DESK");

    // The open emoticon panel: the table follows the finger up to 300 and stops there.
    openPanel(InDeskPanelName::face);
    events.clear();
    auto* d = eng::Director::getInstance();
    d->injectTouchBegan(table);
    d->injectTouchMoved(table + eng::Vec2{0, 200});
    EXPECT_EQ(view->getPositionY(), 200);
    // The move to 350 is dropped, not cut down to 300: the view keeps the 200 of the last accepted
    // move.
    d->injectTouchMoved(table + eng::Vec2{0, 350});
    EXPECT_EQ(view->getPositionY(), 200);
    d->injectTouchEnded(table + eng::Vec2{0, 350});
    // Puts the table back at its origin, so the sideways pulls below do not start from a shifted
    // view.
    view->setPosition(0, 0);

    events.clear();
    // A pull to the left follows the same two steps as the one upwards: a first opening without
    // animation during the move, then the animated one on a release at -91.
    drag(table, {{-60, 0}}, {-91, 0});
    EXPECT_EQ(events, (std::vector<std::string>{R"(OPEN_VIEW_RIGHT_IN_DESK {"animation":false})",
                                                R"(OPEN_VIEW_RIGHT_IN_DESK {"animation":true})"}));
    events.clear();
    // A pull to the right asks for the profit panel once, during the move; the release back at the
    // start adds no event.
    drag(table, {{60, 0}}, {0, 0});
    EXPECT_EQ(events, (std::vector<std::string>{"OPEN_VIEW_PROFIT_IN_DESK"}));
}

TEST_F(GameViewMenuTest, InRecordModeOnePullAsksForTheRecordsOnce) {
    Cache::instance().GlobalInfo->setGameReBackFlag(true);
    // The four moves belong to one touch, and all of them are as long as the pull that opened the
    // right panel in the test above, yet one request comes out. With the flag set, it is for the
    // records and not for the right panel.
    drag({400, 600}, {{-60, 0}, {-70, 0}, {-80, 0}, {-120, 0}}, {-120, 0});
    EXPECT_EQ(events, (std::vector<std::string>{"OPEN_VIEW_RECORD_IN_DESK"}));
    drag({400, 600}, {{-60, 0}}, {-120, 0});
    // `events` was not cleared, so 2 means one request from each pull: the release of the first
    // made the view ready to ask again.
    EXPECT_EQ(events.size(), 2u) << "the next pull asks again";
}

TEST_F(GameViewMenuTest, NoTouchIsClaimedWhileAPanelSlides) {
    view->setIsLoaddingInDesk(true);
    // injectTouchBegan returns whether a listener claimed the touch, which is what tells the two
    // states apart here.
    EXPECT_FALSE(eng::Director::getInstance()->injectTouchBegan({400, 600}));
    eng::Director::getInstance()->injectTouchEnded({400, 600});
    view->setIsLoaddingInDesk(false);
    EXPECT_TRUE(eng::Director::getInstance()->injectTouchBegan({400, 600}));
    eng::Director::getInstance()->injectTouchEnded({400, 600});
}

TEST_F(GameViewMenuTest, TheMenuOpensOnceAndATouchOutsideClosesIt) {
    // The tap raises the event and opens nothing by itself; the menu appears with the showMenu
    // call below.
    eng::Director::getInstance()->injectTap({50, 1250}); // bnt_menu
    EXPECT_EQ(events, (std::vector<std::string>{"GAME_SHOW_MENU"}));
    view->showMenu();
    const auto menu = probe(view)._menu();
    ASSERT_TRUE(menu);
    // The second call must keep the existing menu. The pointer comparison would notice a
    // replacement, which a mere check for a menu would miss.
    view->showMenu();
    EXPECT_EQ(probe(view)._menu(), menu) << "one menu";
    EXPECT_EQ(menu->getParent(), view.get());
    EXPECT_EQ(menu->getLocalZOrder(), GameView::MENU_ZORDER);
    EXPECT_EQ(menu->getPosition(), eng::Vec2(35, win().height));
    EXPECT_FALSE(widget("bnt_menu")->isTouchEnabled());

    // Moves are ignored while it is open; a touch outside it closes it.
    events.clear();
    // A fixed size and place make the hit test predictable: (100, 900) and (100, 1000) lie inside
    // the menu, (400, 600) outside it.
    menu->setContentSize({300, 400});
    menu->setPosition(35, 800);
    eng::Director::getInstance()->injectTouchBegan({100, 900});
    eng::Director::getInstance()->injectTouchMoved({100, 1000});
    eng::Director::getInstance()->injectTouchEnded({100, 1000});
    EXPECT_TRUE(probe(view)._menu()) << "a touch inside leaves it open";
    EXPECT_TRUE(events.empty());
    // One touch does two things: its start closes the menu, and its move by 60 is then long enough
    // to pull the emoticon panel.
    drag({400, 600}, {{0, 60}}, {0, 60});
    EXPECT_FALSE(probe(view)._menu());
    EXPECT_TRUE(widget("bnt_menu")->isTouchEnabled());
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front(), R"(OPEN_VIEW_FACE_IN_DESK {"animation":false})")
        << "the touch that closed it starts a gesture";
    view->hideMenu(); // nothing to close
}

TEST_F(GameViewMenuTest, ChatButtonsAndTheTextButtonTakingTheVoiceButtonsPlace) {
    eng::Director::getInstance()->injectTap({150, 50});
    eng::Director::getInstance()->injectTap({250, 50});
    // A tapped button sends no payload or an empty one, so the bare name is recorded; the pull
    // gesture adds the `animation` key to the same event.
    EXPECT_EQ(events, (std::vector<std::string>{"OPEN_VIEW_CHAT_IN_DESK", "OPEN_VIEW_FACE_IN_DESK"}));
    EXPECT_EQ(widget("bnt_chat_audio")->getLocalZOrder(), 1000);
    view->setAudioBtnVisible(false);
    EXPECT_FALSE(widget("bnt_chat_audio")->isVisible());
    // With the voice button hidden the text button moves to x 0, and it goes back to 120 when the
    // voice button returns.
    EXPECT_EQ(widget("bnt_chat_text")->getPositionX(), 0);
    view->setAudioBtnVisible(true);
    EXPECT_EQ(widget("bnt_chat_text")->getPositionX(), 120);
}

TEST_F(GameViewMenuTest, VoiceButtonSendsOrCancelsByTheFingersLastPlace) {
    const auto audio = widget("bnt_chat_audio");
    auto* d = eng::Director::getInstance();
    // Recording runs: a release on the button sends the clip; the button is untouchable for a frame.
    d->injectTouchBegan({50, 50});
    EXPECT_EQ(events, (std::vector<std::string>{"START_RECORD_AUDIO"}));
    // Code 0 followed by startRecordVoice stands for the recorder's answer that recording has
    // begun.
    probe(view).stopRecordVoiceCode() = 0;
    view->startRecordVoice();
    // (169, -69) still counts as on the button; one unit further, x 170 as used below, counts as
    // away from it.
    d->injectTouchMoved({169 + 0.f, -69 + 0.f});
    d->injectTouchEnded({50, 50});
    EXPECT_EQ(events.back(), "STOP_RECORD_AUDIO");
    EXPECT_FALSE(audio->isTouchEnabled());
    run(0.02);
    EXPECT_TRUE(audio->isTouchEnabled());

    // Away from the button with the cancel look: cancelled; with the record look: sent.
    events.clear();
    d->injectTouchBegan({50, 50});
    probe(view).stopRecordVoiceCode() = 0;
    view->startRecordVoice();
    // The last move decides the look, and the look decides the outcome. Both releases below are at
    // (300, 300): after a move to (170, 50) the clip is cancelled, after (-69, 169) it is sent.
    d->injectTouchMoved({170, 50});
    d->injectTouchEnded({300, 300});
    EXPECT_EQ(events.back(), "CANCEL_RECORD_AUDIO");
    events.clear();
    d->injectTouchBegan({50, 50});
    probe(view).stopRecordVoiceCode() = 0;
    view->startRecordVoice();
    d->injectTouchMoved({-69, 169});
    d->injectTouchEnded({300, 300});
    EXPECT_EQ(events.back(), "STOP_RECORD_AUDIO");
}

TEST_F(GameViewMenuTest, AReleaseBeforeTheRecorderAnsweredIsDoneWhenItAnswers) {
    auto* d = eng::Director::getInstance();
    probe(view).stopRecordVoiceCode() = -1; // the controller asked the recorder
    d->injectTouchBegan({50, 50});
    // The code is still -1, so the view cannot stop anything yet. It has to remember how the press
    // ended until startRecordVoice is called.
    d->injectTouchEnded({50, 50});
    EXPECT_EQ(events, (std::vector<std::string>{"START_RECORD_AUDIO"})) << "nothing to stop yet";
    probe(view).stopRecordVoiceCode() = 0;
    // The remembered release is carried out at once: the stop event goes out and no overlay is
    // built, since no finger is left to take it down.
    view->startRecordVoice(); // the recorder answered 0
    EXPECT_EQ(events.back(), "STOP_RECORD_AUDIO");
    for (const auto& c : view->getChildren()) {
        EXPECT_NE(c->getLocalZOrder(), GameView::RECORD_OVERLAY_Z) << "no overlay for a finished press";
    }
    run(0.02); // the button takes touches again

    // Released away (cancelled) before the answer: the recording is cancelled when it starts.
    events.clear();
    probe(view).stopRecordVoiceCode() = -1;
    d->injectTouchBegan({50, 50});
    // Moving away before the release makes the remembered outcome a cancel, so the late answer
    // must raise CANCEL instead of STOP.
    d->injectTouchMoved({400, 400});
    d->injectTouchEnded({400, 400});
    EXPECT_EQ(events, (std::vector<std::string>{"START_RECORD_AUDIO"}));
    probe(view).stopRecordVoiceCode() = 0;
    view->startRecordVoice();
    EXPECT_EQ(events.back(), "CANCEL_RECORD_AUDIO");
    run(0.02);

    // A recorder that failed: the release raises nothing, the next answer shows the overlay.
    events.clear();
    probe(view).stopRecordVoiceCode() = -100;
    d->injectTouchBegan({50, 50});
    d->injectTouchEnded({50, 50});
    EXPECT_EQ(events, (std::vector<std::string>{"START_RECORD_AUDIO"}));
}

TEST_F(GameViewMenuTest, RecordingOverlayAndTheVoiceSwitch) {
    view->startRecordVoice();
    size_t looks = 0;
    for (const auto& c : view->getChildren()) {
        // The looks are recognised by their z-order among the view's children, so anything else
        // placed at RECORD_OVERLAY_Z would upset the count.
        looks += c->getLocalZOrder() == GameView::RECORD_OVERLAY_Z ? 1 : 0;
    }
    EXPECT_EQ(looks, 3u) << "record, cancel and too-short looks";
    view->startRecordVoice();
    looks = 0;
    for (const auto& c : view->getChildren()) {
        looks += c->getLocalZOrder() == GameView::RECORD_OVERLAY_Z ? 1 : 0;
    }
    // Were the old overlay left in place, the count would be 6.
    EXPECT_EQ(looks, 3u) << "a second start replaces the overlay";
    view->stopRecordVoice();
    for (const auto& c : view->getChildren()) {
        EXPECT_NE(c->getLocalZOrder(), GameView::RECORD_OVERLAY_Z);
    }

    auto& music = MusicPlayer::get();
    // The music player is shared by the whole process, so its setting is saved here and put back
    // at the end for the tests that follow.
    const bool before = music.getChatEffectsEnabled();
    const auto audio = widget("bnt_chat_audio");
    // The flag works the other way round for the voice button: true greys it and blocks its
    // touches, false makes it white and usable.
    music.setEffectsEnabledChat(true); // voice chat off
    view->setVoiseCanBeUsed();
    EXPECT_FALSE(audio->isTouchEnabled());
    EXPECT_EQ(audio->getColor(), (eng::Color3B{165, 165, 165}));
    music.setEffectsEnabledChat(false);
    view->setVoiseCanBeUsed();
    EXPECT_TRUE(audio->isTouchEnabled());
    EXPECT_EQ(audio->getColor(), (eng::Color3B{255, 255, 255}));
    music.setEffectsEnabledChat(before);
}

TEST_F(GameViewMenuTest, TheInviteButtonStandsOnlyOnAFreeSeat) {
    const auto taken = seat(2, {100, 400});
    const auto free = seat(9, {650, 400});
    // A hidden player widget is what makes seat 9 free in this test; the widget of seat 2 stays as
    // seat() made it.
    free->setVisible(false);
    view->myself = table::MySelfUser::create({nullptr, 1, 1, 9});
    probe(view).seatBtn()[9] = table::UserSeatBtn::create(9);
    probe(view).seatBtn()[9]->setVisible(true);
    probe(view).btn_invite() = table::UserInviteBtn::create(view);
    view->addChild(probe(view).btn_invite());

    EXPECT_FALSE(view->showInviteFriendBtn(2));
    // A refused seat leaves the button hidden with _index at -1, so it points at no seat.
    EXPECT_FALSE(probe(view).btn_invite()->isVisible());
    EXPECT_EQ(probe(view).btn_invite()->_index, -1);
    EXPECT_FALSE(view->showInviteFriendBtn(1)) << "the own seat shows the player";
    // On the free seat the button takes the seat's number and its centre, and the sit-down button
    // in the same place gives way to it.
    EXPECT_TRUE(view->showInviteFriendBtn(9));
    EXPECT_TRUE(probe(view).btn_invite()->isVisible());
    EXPECT_EQ(probe(view).btn_invite()->_index, 9);
    EXPECT_EQ(probe(view).btn_invite()->getPosition(), free->getCenPos());
    EXPECT_FALSE(probe(view).seatBtn()[9]->isVisible()) << "the sit-down button under it is hidden";
}

// The level frames' pattern comes from the resource table, which an update may replace: only its "%d"
// takes the frame's number, the rest is never read as a format.
TEST_F(GameViewMenuTest, TheRecordLooksLevelFramesFillOnlyTheirNumber) {
    // Looks through the visible overlay look for a sprite at z-order 1 and returns its image;
    // \"none\" makes a missing frame fail the comparison with a readable value.
    const auto levelImage = [this] {
        for (const auto& look : view->getChildren()) {
            if (look->getLocalZOrder() == GameView::RECORD_OVERLAY_Z && look->isVisible()) {
                for (const auto& c : look->getChildren()) {
                    if (const auto s = std::dynamic_pointer_cast<eng::Sprite>(c);
                        s && c->getLocalZOrder() == 1) {
                        return shownImage(*s);
                    }
                }
            }
        }
        return std::string("none");
    };
    view->startRecordVoice();
    EXPECT_EQ(levelImage(), "game/record/voice_1.png");
    // Wraps the normal reader and changes one entry of the resource table. Other paths, and a
    // table that could not be read, pass through as they are.
    const auto patched = [](const std::string& path) -> std::optional<std::string> {
        auto text = readSourceRes(path);
        if (!text || path != GameRes::PATH) {
            return text;
        }
        auto table = json::parse(*text);
        // Handed to a printf-style call, this pattern would make %s read and %n write through
        // arguments that were never given. Filled as intended, it keeps both and becomes
        // game/record/%s%n_1.png.
        table["img_record_voice"] = "game/record/%s%n_%d.png";
        return table.dump();
    };
    ASSERT_TRUE(GameRes::load(patched));
    // Starting again rebuilds the overlay, which makes the view read the pattern from the newly
    // loaded table.
    view->startRecordVoice();
    EXPECT_EQ(levelImage(), "game/record/%s%n_1.png");
    // The table is shared state, so the real one is loaded again before other tests use it.
    ASSERT_TRUE(GameRes::load(readSourceRes));
}
