// The seats' chat pops: the bubble's side by seat point and seat limit, its place and width, the short
// text's plain bubble, the own seat's long text beside the open action bar, how long a bubble stays,
// the expression animations and the pops a seat shows or does not show.
#include "modules/game/components/user/UserDisplay.h"

#include "engine/render/Armature.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"
#include "music/MusicPlayer.h"
#include "src/game/SeatFixture.h"

namespace {

using table::UserDisplay;

// Chat pops are requested straight from the shared display object for one fixed seat rectangle,
// and their geometry is compared with numbers worked out from that rectangle. The timed cases
// first add the returned nodes to the view and then step the clock to just before and just after
// each expected change. The last case goes through a real seat instead, where the music player's
// bubble setting decides whether a text is shown.
class UserDisplayTest : public SeatFixture {
protected:
    UserDisplay& display = UserDisplay::get();
    const eng::Size seatSize{130, 180};
    const eng::Vec2 seatCentre{300, 500}; // lower-left corner (235, 410)
    std::string longText() const { return "Nice hand, see you at the next table tonight my friend"; }
};

} // namespace

TEST_F(UserDisplayTest, BubbleSideFollowsSeatPointAndSeatLimit) {
    // The same point can change sides with the seat limit: point 3 opens left at six seats but
    // falls back to left-bottom at seven. Point 12 at nine seats takes that fallback too, so an
    // unknown pair still yields a direction.
    const struct {
        int total, point;
        UserDisplay::Direction side;
    } rows[] = {
        {2, 1, UserDisplay::DIRECTION_LEFT_BOTTOM},  {2, 9, UserDisplay::DIRECTION_RIGHT},
        {6, 2, UserDisplay::DIRECTION_LEFT},         {6, 3, UserDisplay::DIRECTION_LEFT},
        {6, 7, UserDisplay::DIRECTION_RIGHT},        {6, 8, UserDisplay::DIRECTION_RIGHT},
        {9, 4, UserDisplay::DIRECTION_LEFT},         {9, 6, UserDisplay::DIRECTION_LEFT},
        {9, 5, UserDisplay::DIRECTION_RIGHT},        {9, 9, UserDisplay::DIRECTION_RIGHT},
        {9, 1, UserDisplay::DIRECTION_LEFT_BOTTOM},  {7, 3, UserDisplay::DIRECTION_LEFT_BOTTOM},
        {9, 12, UserDisplay::DIRECTION_LEFT_BOTTOM},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(display.getDirectionByIndex(r.point, r.total), r.side)
            << r.total << " seats, point " << r.point;
    }
}

TEST_F(UserDisplayTest, BubblesStartAtTheSeatEdgeAndGrowAwayFromIt) {
    // The limit is read from the display and not written as a number, so the width expected below
    // follows whatever the display measures.
    const float maxWidth = display.lineMaxWidth();
    ASSERT_GT(maxWidth, 150);
    // Position 3 of six seats: from the seat's left edge, growing right, 82 above its middle.
    const auto left = display.getChatNode(longText(), seatSize, seatCentre, 3, 6);
    const auto slices = std::dynamic_pointer_cast<eng::Scale9Sprite>(left.bubble);
    ASSERT_NE(slices, nullptr) << "a long text stretches the nine-slice bubble";
    EXPECT_EQ(shownImage(*slices), GameRes::path("game_chat1"));
    const float w = slices->getContentSize().width;
    EXPECT_FLOAT_EQ(w, maxWidth + 30) << "the line is limited to ten characters' width";
    // The bubble is placed by its centre, so half its width is taken off to reach its left edge:
    // 300 - 65 = 235, the seat's own left edge. The text below is compared with 235 directly,
    // without that half.
    EXPECT_FLOAT_EQ(left.bubble->getPositionX() - w / 2, 235);
    EXPECT_FLOAT_EQ(left.bubble->getPositionY(), 410 + 90 + 82);
    EXPECT_EQ(left.text->getContentSize(), left.bubble->getContentSize());
    EXPECT_FLOAT_EQ(left.text->getPositionX(), 235);

    // Position 8: it ends 2 points past the seat's right edge and grows left.
    const auto right = display.getChatNode(longText(), seatSize, seatCentre, 8, 6);
    EXPECT_EQ(shownImage(*std::static_pointer_cast<eng::Scale9Sprite>(right.bubble)),
              GameRes::path("game_chat2"));
    // The right edge is expected at 235 + 130 + 2 = 367, whatever width the text gave the bubble.
    EXPECT_FLOAT_EQ(right.bubble->getPositionX() + right.bubble->getContentSize().width / 2, 235 + 130 + 2);

    // One short word: the plain bubble, the text centred.
    const auto shortOne = display.getChatNode("hi", seatSize, seatCentre, 9, 2);
    // The failed cast is the check itself: a short text must not come as a nine-slice, while the
    // plain sprite's picture is read on the next line.
    EXPECT_EQ(std::dynamic_pointer_cast<eng::Scale9Sprite>(shortOne.bubble), nullptr);
    EXPECT_EQ(shownImage(*std::static_pointer_cast<eng::Sprite>(shortOne.bubble)),
              GameRes::path("game_chat2_big"));

    // The bottom seat's long text beside the open action bar moves 40 points left.
    const auto bottom = display.getChatNode(longText(), seatSize, seatCentre, 1, 9, true);
    EXPECT_FLOAT_EQ(bottom.bubble->getPositionX() - bottom.bubble->getContentSize().width / 2, 235 - 40);
    const auto bottomClosed = display.getChatNode(longText(), seatSize, seatCentre, 1, 9, false);
    EXPECT_FLOAT_EQ(bottomClosed.bubble->getPositionX() - bottomClosed.bubble->getContentSize().width / 2,
                    235);
}

TEST_F(UserDisplayTest, ABubbleStaysASecondPerLineAndAHalfThenFades) {
    std::string three; // 21 of the characters ten of which make the widest line: three lines
    for (int i = 0; i < 21; ++i) {
        three += "喔";
    }
    const auto chat = display.getChatNode(three, seatSize, seatCentre, 3, 9);
    // The bubble and its text are separate nodes, so both are added here, and both must have left
    // the view by the end.
    view->addChild(chat.bubble, 9);
    view->addChild(chat.text, 9);
    run(3.45); // three lines: 3.5 s
    EXPECT_EQ(chat.bubble->getOpacity(), 255);
    // The clock now stands at 3.55 s, just past the 3.5 s of 3 lines x 1 s + 0.5 s. The next steps
    // reach 4.05 s, when the growth is complete, and 4.55 s, after the fade has ended at 4.5 s.
    run(0.1);
    EXPECT_LT(chat.bubble->getOpacity(), 255) << "fading over 1 s";
    run(0.5);
    EXPECT_FLOAT_EQ(chat.bubble->getScale(), 1.1f) << "grown in 0.5 s";
    run(0.5);
    EXPECT_EQ(chat.bubble->getParent(), nullptr);
    EXPECT_EQ(chat.text->getParent(), nullptr);
}

TEST_F(UserDisplayTest, ExpressionsPlayTheirMovementOnceThenShrinkAway) {
    const std::vector<std::string> keys = GameTxt::list("string633");
    ASSERT_GE(keys.size(), 7u);
    // A name that is not in the list gives null, so a caller has to test the result before adding
    // it to a parent.
    EXPECT_EQ(display.getNobleFaceNode("no such face", keys), nullptr);
    const auto node = display.getNobleFaceNode(keys[6], keys); // expression 7: set 2, movement 0
    const auto armature = std::dynamic_pointer_cast<eng::Armature>(node);
    ASSERT_NE(armature, nullptr);
    EXPECT_EQ(armature->getData().name, "chat_action_2");
    EXPECT_FALSE(armature->isPlaceholder());
    EXPECT_EQ(armature->getAnimation().getCurrentMovementID(), "m0");
    view->addChild(armature);
    // 0.75 s is still inside the single loop of 0.8 s, so the scale is untouched. At 1.05 s the
    // shrinking has begun, and by 1.55 s the node has removed itself.
    run(0.75);
    EXPECT_FLOAT_EQ(armature->getScale(), 1);
    run(0.3); // the first loop ended at 0.8 s
    EXPECT_LT(armature->getScale(), 1);
    run(0.5);
    EXPECT_EQ(armature->getParent(), nullptr);

    // Sixteen made-up names give a list longer than the animations reach, so the fifteenth entry
    // has to use a picture numbered by its place in the list.
    std::vector<std::string> many;
    for (int i = 1; i <= 16; ++i) {
        many.push_back("face" + std::to_string(i));
    }
    const auto sprite = std::dynamic_pointer_cast<eng::Sprite>(display.getNobleFaceNode("face15", many));
    ASSERT_NE(sprite, nullptr) << "beyond the fourteen animations: a sheet frame";
    EXPECT_EQ(shownImage(*sprite), "emoji_15.png");
    view->addChild(sprite);
    run(0.51);
    EXPECT_NEAR(sprite->getScale(), 1.7f, 0.02f);
    run(2.1);
    EXPECT_EQ(sprite->getParent(), nullptr);
}

TEST_F(UserDisplayTest, SeatsPopEmojiAlwaysAndTextOnlyWithBubblesOn) {
    DeskUser& u = sit(7, UserStatus::USER_STATE_INGAME);
    const auto s = seat(2, 2, 9, {0, 345});
    s->update(u);
    // A text pop adds two nodes to the table view, so counting the view's children before and
    // after tells whether one was shown.
    const std::size_t before = view->getChildrenCount();
    // The setting lives in the shared music player and not in the seat, so switching it here
    // affects the pops that follow until it is set back below.
    MusicPlayer::get().chatPopEffects = false;
    s->showPopChat({2, "hello there"});
    EXPECT_EQ(view->getChildrenCount(), before) << "bubbles switched off";
    s->showPopChat({0, GameTxt::list("string633")[0]});
    bool face = false;
    // The emoji hangs on the seat's own node, not on the view, and is recognised by its depth and
    // by its place at half of 130 x 180, which is (65, 90).
    for (const auto& c : s->getSeatNode()->getChildren()) {
        face = face ||
               (c->getLocalZOrder() == table::User::EXPRESSION_Z && c->getPosition() == eng::Vec2{65, 90});
    }
    EXPECT_TRUE(face) << "an emoji shows whatever the setting, at the seat's centre";
    MusicPlayer::get().chatPopEffects = true;
    s->showPopChat({2, "hello there"});
    EXPECT_EQ(view->getChildrenCount(), before + 2) << "the bubble and its text on the table view";
    // Kind 1 adds nothing to the view even with bubbles on, so the count stays at the two nodes of
    // the text before it.
    s->showPopChat({1, "voice"});
    EXPECT_EQ(view->getChildrenCount(), before + 2);
}
